#version 410 core

#include "gauss_blur.glsl"

void main() {
    blurAlong(vec2(1.0 / screen_width, 0.0));
}
