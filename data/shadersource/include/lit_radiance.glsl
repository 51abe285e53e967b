// The light a surface sends to the eye, from the light buffer and the geometry buffer's colour: accumulated light
// times the material colour, plus the specular light kept in the light buffer's alpha (above the 1.0 of the ambient
// light), plus the material's own glow, in linear light. Needs display_color.glsl for decodeSrgb.

const vec3 kSpecularTint = vec3(1.0, 0.97, 0.92);

vec3 litRadiance(vec4 light, vec4 diffuseGlow) {
    vec3 albedo = decodeSrgb(diffuseGlow.rgb);
    float glow = decodeSrgb(diffuseGlow.a);
    float specular = max(light.a - 1.0, 0.0);
    return albedo * (light.rgb + glow) + kSpecularTint * specular;
}
