#version 410 core

// Writes the material into the geometry buffer: colour and glow to the first target, the perturbed normal
// (packed to 0..1) and the specular mask to the second. Colour and glow arrive decoded to linear and are stored
// sRGB-encoded again, so that the 8-bit target keeps dark shades apart and shows as the texture does. Normal mapping is the forward renderer's, so both
// renderers tilt the same surfaces the same way, in mirrored tiles too.

#include "material_textures.glsl"
#include "normal_mapping.glsl"
#include "display_color.glsl"

in vec3 worldPosition;
in vec3 worldNormal;
in vec2 fragmentTexCoord;

layout(location = 0) out vec4 diffuseGlow;
layout(location = 1) out vec4 normalSpecular;

void main() {
    discardTransparent(fragmentTexCoord);
    vec3 surfaceNormal = normalize(worldNormal);
    if (!gl_FrontFacing) {
        surfaceNormal = -surfaceNormal;
    }
    vec3 normal = mappedNormal(surfaceNormal, worldPosition, fragmentTexCoord);
    vec3 albedo = texture(diffuse_texture, fragmentTexCoord).rgb;
    float glow = texture(glow_texture, fragmentTexCoord).r;
    diffuseGlow = vec4(encodeSrgb(albedo), encodeSrgb(glow));
    normalSpecular = vec4(normal * 0.5 + 0.5, texture(specular_texture, fragmentTexCoord).r);
}
