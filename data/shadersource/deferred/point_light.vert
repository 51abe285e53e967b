#version 410 core

// The light volume: a unit sphere placed and scaled to the light's radius.

layout(location = 0) in vec3 position;

uniform mat4 model_view_projection;

void main() {
    gl_Position = model_view_projection * vec4(position, 1.0);
}
