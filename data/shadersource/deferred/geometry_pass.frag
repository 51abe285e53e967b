#version 410 core

// Writes the material into the geometry buffer: colour and glow to the first target, the perturbed normal
// (packed to 0..1) and the specular mask to the second. Normal mapping is the forward renderer's, so both
// renderers tilt the same surfaces the same way, in mirrored tiles too.

#include "material_textures.glsl"
#include "normal_mapping.glsl"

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
    diffuseGlow = vec4(texture(diffuse_texture, fragmentTexCoord).rgb, texture(glow_texture, fragmentTexCoord).r);
    normalSpecular = vec4(normal * 0.5 + 0.5, texture(specular_texture, fragmentTexCoord).r);
}
