// How much depth of field blurs a point, from its distance to the camera: 0 (sharp) between focus_near and
// focus_far, rising smoothly to 1 towards blur_near in front and blur_far behind.
//
// The fog pass, which finds every pixel's distance anyway, hands the amount on in the alpha of its image, with the
// side of the focus as sign: 0 fully blurred in front, 0.5 sharp, 1 fully blurred behind. The blur passes read it
// there instead of unprojecting the depth of every tap.

uniform float blur_near;
uniform float focus_near;
uniform float focus_far;
uniform float blur_far;

// The blur in front of the focus alone, 0 behind it: the part of a point's blur that spreads over what lies behind.
float nearBlurAmount(float distance) {
    return 1.0 - smoothstep(blur_near, focus_near, distance);
}

float blurAmount(float distance) {
    if (distance < focus_near) {
        return nearBlurAmount(distance);
    }
    return smoothstep(focus_far, blur_far, distance);
}

float encodedBlur(float distance) {
    float side = distance < focus_near ? -0.5 : 0.5;
    return 0.5 + side * blurAmount(distance);
}

// An 8-bit target cannot hold 0.5 exactly: a sharp pixel reads back 1/255 off, which counts as sharp.
float blurAmountOf(float encoded) {
    float amount = abs(2.0 * encoded - 1.0);
    return amount < 2.0 / 255.0 ? 0.0 : amount;
}

float nearBlurAmountOf(float encoded) {
    return max(1.0 - 2.0 * encoded, 0.0);
}
