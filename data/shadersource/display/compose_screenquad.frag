#version 410 core

// Composition of a finished image over the screen; kept loadable for the screen quad pass.

in vec2 screenCoord;

uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

void main() {
    color = texture(scene_texture, screenCoord);
}
