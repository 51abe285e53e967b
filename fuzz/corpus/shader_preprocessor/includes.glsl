#version 410 core
#include "common.glsl"
#include "nested.glsl"
#include "empty.glsl" // trailing
void main() {}
