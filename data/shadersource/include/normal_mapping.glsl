// Tangent-space normal mapping without stored tangents: the tangent frame is rebuilt per pixel from the
// screen-space derivatives of position and texture coordinate. Needs normal_texture to be declared first.
//
// Normal maps keep the picture's right in red and its top in green. Images are uploaded top row first, so
// the top of the picture lies towards smaller t. Textures repeat mirrored along s, so in every other repeat
// the picture's right runs towards smaller s.
vec3 mappedNormal(vec3 normal, vec3 position, vec2 tex_coord) {
    vec3 position_dx = dFdx(position);
    vec3 position_dy = dFdy(position);
    vec2 tex_coord_dx = dFdx(tex_coord);
    vec2 tex_coord_dy = dFdy(tex_coord);
    vec3 across_dy = cross(position_dy, normal);
    vec3 across_dx = cross(normal, position_dx);
    vec3 towards_s = across_dy * tex_coord_dx.x + across_dx * tex_coord_dy.x;
    vec3 towards_t = across_dy * tex_coord_dx.y + across_dx * tex_coord_dy.y;
    float frame_scale = inversesqrt(max(max(dot(towards_s, towards_s), dot(towards_t, towards_t)), 1e-20));

    vec3 texel = texture(normal_texture, tex_coord).xyz * 2.0 - 1.0;
    float mirrored = mod(floor(tex_coord.x), 2.0) == 0.0 ? 1.0 : -1.0;
    vec3 mapped = frame_scale * (towards_s * texel.x * mirrored - towards_t * texel.y) + normal * texel.z;
    // Degenerate texture coordinates give no frame; keep the surface normal then.
    return dot(mapped, mapped) > 1e-8 ? normalize(mapped) : normal;
}
