#version 410 core

// Shows the light buffer as the screen shows light: exposed, tone-mapped and sRGB-encoded, so that light brighter
// than 1 keeps its differences instead of clipping to white.

in vec2 screenCoord;

uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

#include "display_color.glsl"

void main() {
    color = vec4(displayColor(texture(scene_texture, screenCoord).rgb), 1.0);
}
