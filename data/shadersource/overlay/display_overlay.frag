#version 410 core

// Box colour with its opacity; the display blends it over the rendered frame.
uniform vec4 color;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = color;
}
