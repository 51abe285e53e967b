#version 410 core

// One direction of the bloom's wide Gaussian, at the bloom's reduced size. Taps fall between texel pairs, so that
// the linear filter sums two texels in one fetch.

in vec2 screenCoord;

uniform sampler2D scene_texture;
// One texel of the source along the blur, in texture coordinates.
uniform vec2 blur_step;

layout(location = 0) out vec4 color;

const int kTaps = 5;
// Offsets (in texels) and weights of a Gaussian of sigma 4 over 8 texels either side, normalised, folded onto a centre
// tap and 4 linear taps either side.
const float kOffsets[kTaps] = float[](0.0000, 1.4766, 3.4455, 5.4149, 7.3849);
const float kWeights[kTaps] = float[](0.1032, 0.1910, 0.1404, 0.0807, 0.0363);

void main() {
    vec3 sum = kWeights[0] * texture(scene_texture, screenCoord).rgb;
    for (int i = 1; i < kTaps; ++i) {
        vec2 offset = kOffsets[i] * blur_step;
        sum += kWeights[i] * (texture(scene_texture, screenCoord + offset).rgb +
                              texture(scene_texture, screenCoord - offset).rgb);
    }
    color = vec4(sum, 1.0);
}
