#version 410 core

#include "depth_of_field.glsl"
#include "gauss_blur.glsl"

// The fogged image, for the blur amount in its alpha at each tap.
uniform sampler2D blur_amount_texture;

float tapBlurAmount(vec2 point, vec4 tap) {
    return blurAmountOf(texelFetch(blur_amount_texture, texelAt(blur_amount_texture, point, vec2(1.0)), 0).a);
}

// The first pass's alpha: the near blur amount, already blurred vertically.
float tapNearCoverage(vec4 tap) {
    return tap.a;
}

void main() {
    blurAlong(vec2(1.0 / screen_width, 0.0));
}
