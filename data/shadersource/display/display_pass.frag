#version 410 core

// Copies an image to the bound target unchanged.

in vec2 screenCoord;

uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

void main() {
    color = vec4(texture(scene_texture, screenCoord).rgb, 1.0);
}
