// #include "sub/light.glsl"
##include "common.glsl"
#include  "common.glsl"
#include <common.glsl>
#Include "common.glsl"
#include "comm