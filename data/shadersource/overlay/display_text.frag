#version 410 core

in vec2 glyphTexCoord;

// The font atlas: white glyphs whose alpha is their coverage. Never set, so it reads texture unit 0.
uniform sampler2D texture0;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = texture(texture0, glyphTexCoord);
}
