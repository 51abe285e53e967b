#version 410 core

// Lit colour: accumulated light times the material colour, plus the specular light kept in the light buffer's
// alpha (above the 1.0 of the ambient clear), plus the material's own glow. Pixels without geometry show a
// dim sky gradient so that an empty background is not flat black.

in vec2 screenCoord;

uniform sampler2D light_texture;
uniform sampler2D diffuse_glow_texture;
uniform sampler2D depth_texture;

layout(location = 0) out vec4 color;

const vec3 kSkyHorizon = vec3(0.32, 0.36, 0.42);
const vec3 kSkyZenith = vec3(0.08, 0.11, 0.18);
const vec3 kSpecularTint = vec3(1.0, 0.97, 0.92);

void main() {
    vec2 texCoord = screenCoord;
    if (texture(depth_texture, texCoord).r >= 1.0) {
        color = vec4(mix(kSkyHorizon, kSkyZenith, texCoord.y), 1.0);
        return;
    }
    vec4 light = texture(light_texture, texCoord);
    vec4 diffuseGlow = texture(diffuse_glow_texture, texCoord);
    float specular = max(light.a - 1.0, 0.0);
    vec3 lit = diffuseGlow.rgb * (light.rgb + diffuseGlow.a) + kSpecularTint * specular;
    color = vec4(lit, 1.0);
}
