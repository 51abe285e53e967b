// One direction of a separable Gaussian blur, shared by the vertical and the horizontal pass. blur_strength is
// the standard deviation in pixels of a 400-pixel high image; it grows with the frame height so that the look
// does not depend on the window size. The blur runs at a reduced size: screen_width and screen_height are that
// size, and source_region is the part of the input texture that holds the image to blur (all of it, or the
// corner a reduced pass wrote), clamped at its edges.

in vec2 screenCoord;

uniform float screen_width;
uniform float screen_height;
uniform float blur_strength;
uniform vec2 source_region;
uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

const int kMaximumRadius = 24;

float gaussian(float offset, float sigma) {
    return exp(-0.5 * offset * offset / (sigma * sigma));
}

// The input at a point of the screen, kept inside the source region so that nothing beyond it bleeds in.
vec3 sampleAt(vec2 point) {
    vec2 lastTexel = source_region - 0.5 / vec2(textureSize(scene_texture, 0));
    return texture(scene_texture, min(point * source_region, lastTexel)).rgb;
}

// Blurs along the given step of one pixel.
void blurAlong(vec2 step) {
    float sigma = max(blur_strength * screen_height / 400.0, 0.001);
    int radius = min(int(ceil(3.0 * sigma)), kMaximumRadius);
    vec3 sum = sampleAt(screenCoord);
    float weightSum = 1.0;
    // Neighbouring taps are paired into one linearly filtered fetch between them, halving the fetches.
    for (int i = 1; i <= radius; i += 2) {
        float first = gaussian(float(i), sigma);
        float second = gaussian(float(i + 1), sigma);
        float weight = first + second;
        float offset = (float(i) * first + float(i + 1) * second) / weight;
        sum += weight * (sampleAt(screenCoord + offset * step) + sampleAt(screenCoord - offset * step));
        weightSum += 2.0 * weight;
    }
    color = vec4(sum / weightSum, 1.0);
}
