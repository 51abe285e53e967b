#version 410 core

// The ambient light, darkened by the ambient occlusion, as the light buffer's start: every light adds to it.

in vec2 screenCoord;

uniform vec3 ambient_light;
uniform sampler2D occlusion_texture;

layout(location = 0) out vec4 light;

void main() {
    light = vec4(ambient_light * texture(occlusion_texture, screenCoord).r, 1.0);
}
