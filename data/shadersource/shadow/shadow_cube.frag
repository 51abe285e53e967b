#version 410 core

// Distance of the nearest surface from the point light, one float per cube texel.

in vec3 worldPosition;
in vec2 fragmentTexCoord;

uniform vec3 light_position;
uniform sampler2D alpha_texture;

layout(location = 0) out float lightDistance;

void main() {
    if (texture(alpha_texture, fragmentTexCoord).r < 0.5) {
        discard;
    }
    lightDistance = length(worldPosition - light_position);
}
