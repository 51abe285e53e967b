#version 410 core

#include "depth_of_field.glsl"
#include "gauss_blur.glsl"

// The first pass reads the fogged image, whose alpha holds each pixel's blur amount.
float tapBlurAmount(vec2 point, vec4 tap) {
    return blurAmountOf(tap.a);
}

float tapNearCoverage(vec4 tap) {
    return nearBlurAmountOf(tap.a);
}

void main() {
    blurAlong(vec2(0.0, 1.0 / screen_height));
}
