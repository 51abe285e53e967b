#version 410 core

// Depth only; cut-out materials cast cut-out shadows.

in vec2 fragmentTexCoord;

uniform sampler2D alpha_texture;

void main() {
    if (texture(alpha_texture, fragmentTexCoord).r < 0.5) {
        discard;
    }
}
