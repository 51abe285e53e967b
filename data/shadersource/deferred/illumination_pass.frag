#version 410 core

// Lit colour: accumulated light times the material colour, plus the specular light kept in the light buffer's
// alpha (above the 1.0 of the ambient clear), plus the material's own glow, all in linear light; the sum is
// tone-mapped and sRGB-encoded here, so post-processing works on the image as the screen shows it. Pixels
// without geometry show a dim sky gradient (display colours) so that an empty background is not flat black.

in vec2 screenCoord;

uniform sampler2D light_texture;
uniform sampler2D diffuse_glow_texture;
uniform sampler2D depth_texture;

layout(location = 0) out vec4 color;

#include "display_color.glsl"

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
    vec3 albedo = decodeSrgb(diffuseGlow.rgb);
    float glow = decodeSrgb(diffuseGlow.a);
    float specular = max(light.a - 1.0, 0.0);
    vec3 lit = albedo * (light.rgb + glow) + kSpecularTint * specular;
    color = vec4(displayColor(lit), 1.0);
}
