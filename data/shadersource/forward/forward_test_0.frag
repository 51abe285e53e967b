#version 410 core

#include "material_textures.glsl"
#include "normal_mapping.glsl"
#include "forward_lighting.glsl"
#include "display_color.glsl"

uniform mat4 view;

in vec3 world_position;
in vec3 world_normal;
in vec2 tex_coord;

out vec4 frag_color;

void main() {
    discardTransparent(tex_coord);
    vec3 albedo = texture(diffuse_texture, tex_coord).rgb;
    vec3 normal = mappedNormal(normalize(world_normal), world_position, tex_coord);
    vec3 to_eye = normalize(eyePosition(view) - world_position);
    float specular_strength = texture(specular_texture, tex_coord).r;
    // Glowing parts shine in their own colour whatever the light. Textures arrive in linear light.
    float glow = texture(glow_texture, tex_coord).r;
    vec3 lit = shadeFixedLight(albedo, specular_strength, normal, to_eye) + glow * albedo;
    frag_color = vec4(displayColor(lit), 1.0);
}
