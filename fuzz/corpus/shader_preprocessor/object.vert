#version 410 core

#include "deferred_object_vertex.glsl"

void main() {
    placeVertex();
}
