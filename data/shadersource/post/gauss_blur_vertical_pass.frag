#version 410 core

#include "gauss_blur.glsl"

void main() {
    blurAlong(vec2(0.0, 1.0 / screen_height));
}
