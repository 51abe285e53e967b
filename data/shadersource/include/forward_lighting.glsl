// Fixed lighting of the forward renderer, which hands its programs no lights: a warm sun from above and a
// sky-to-ground fill, so that shapes read as three-dimensional without scene lights.
const vec3 sun_direction = vec3(-0.35, -0.85, -0.4); // direction the light travels, normalised where used
const vec3 sun_color = vec3(1.0, 0.94, 0.82);
const vec3 sky_color = vec3(0.34, 0.38, 0.46);
const vec3 ground_color = vec3(0.16, 0.14, 0.12);
const float shininess = 48.0;

// The camera position is the translation of the inverse view matrix; view matrices here are rigid.
vec3 eyePosition(mat4 view_matrix) {
    return -transpose(mat3(view_matrix)) * view_matrix[3].xyz;
}

vec3 shadeFixedLight(vec3 albedo, float specular_strength, vec3 normal, vec3 to_eye) {
    vec3 to_sun = -normalize(sun_direction);
    float facing = max(dot(normal, to_sun), 0.0);
    vec3 fill = mix(ground_color, sky_color, 0.5 + 0.5 * normal.y);
    vec3 halfway = normalize(to_sun + to_eye);
    float highlight = facing > 0.0 ? pow(max(dot(normal, halfway), 0.0), shininess) : 0.0;
    return albedo * (fill + sun_color * facing) + sun_color * specular_strength * highlight;
}
