// Reading the geometry buffer: world position from depth, packed normal and specular.
// Expects the uniform inverse_view_projection in the including file.

// Unprojects a point of normalised device space (depth buffer value in 0..1) back into the world.
vec3 unprojectToWorld(vec2 texCoord, float depth) {
    vec4 world = inverse_view_projection * vec4(vec3(texCoord, depth) * 2.0 - 1.0, 1.0);
    return world.xyz / world.w;
}

// Unit vector from a surface point towards the eye: the point on the near plane of the same pixel lies on the
// view ray, so this works for any projection without knowing the camera position.
vec3 directionToEye(vec2 texCoord, vec3 worldPosition) {
    return normalize(unprojectToWorld(texCoord, 0.0) - worldPosition);
}

vec3 decodeNormal(vec3 packedNormal) {
    return normalize(packedNormal * 2.0 - 1.0);
}

// The light buffer keeps monochrome specular light in alpha, on top of the 1.0 that the ambient clear writes.
const float kSpecularPower = 48.0;

float blinnPhongSpecular(vec3 normal, vec3 toLight, vec3 toEye, float specularMask) {
    vec3 halfway = normalize(toLight + toEye);
    float normalisation = (kSpecularPower + 8.0) / 25.0;
    return specularMask * normalisation * pow(max(dot(normal, halfway), 0.0), kSpecularPower);
}

float luminance(vec3 color) {
    return dot(color, vec3(0.2126, 0.7152, 0.0722));
}
