#version 410 core

// Writes the material into the geometry buffer: colour and glow to the first target, the perturbed normal
// (packed to 0..1) and the specular mask to the second.

in vec3 worldPosition;
in vec3 worldNormal;
in vec2 fragmentTexCoord;

uniform sampler2D diffuse_texture;
uniform sampler2D normal_texture;
uniform sampler2D specular_texture;
uniform sampler2D glow_texture;
uniform sampler2D alpha_texture;

layout(location = 0) out vec4 diffuseGlow;
layout(location = 1) out vec4 normalSpecular;

// Tangent frame from screen-space derivatives of position and texture coordinate, so meshes need no tangents.
// Image rows run downwards while t grows, so the green axis of a normal map (up in the picture) is -t.
mat3 cotangentFrame(vec3 surfaceNormal, vec3 position, vec2 texCoord) {
    vec3 dPositionDx = dFdx(position);
    vec3 dPositionDy = dFdy(position);
    vec2 dTexCoordDx = dFdx(texCoord);
    vec2 dTexCoordDy = dFdy(texCoord);
    vec3 perpendicularY = cross(dPositionDy, surfaceNormal);
    vec3 perpendicularX = cross(surfaceNormal, dPositionDx);
    vec3 tangent = perpendicularY * dTexCoordDx.x + perpendicularX * dTexCoordDy.x;
    vec3 bitangent = perpendicularY * dTexCoordDx.y + perpendicularX * dTexCoordDy.y;
    float scaleInvariant = inversesqrt(max(dot(tangent, tangent), dot(bitangent, bitangent)));
    return mat3(tangent * scaleInvariant, -bitangent * scaleInvariant, surfaceNormal);
}

vec3 perturbedNormal(vec3 surfaceNormal) {
    vec3 mapped = texture(normal_texture, fragmentTexCoord).xyz * 2.0 - 1.0;
    mat3 frame = cotangentFrame(surfaceNormal, worldPosition, fragmentTexCoord);
    vec3 perturbed = frame * mapped;
    // Degenerate texture coordinates give no frame; keep the surface normal then.
    return dot(perturbed, perturbed) > 1e-8 ? normalize(perturbed) : surfaceNormal;
}

void main() {
    if (texture(alpha_texture, fragmentTexCoord).r < 0.5) {
        discard;
    }
    vec3 surfaceNormal = normalize(worldNormal);
    if (!gl_FrontFacing) {
        surfaceNormal = -surfaceNormal;
    }
    vec3 normal = perturbedNormal(surfaceNormal);
    diffuseGlow = vec4(texture(diffuse_texture, fragmentTexCoord).rgb, texture(glow_texture, fragmentTexCoord).r);
    normalSpecular = vec4(normal * 0.5 + 0.5, texture(specular_texture, fragmentTexCoord).r);
}
