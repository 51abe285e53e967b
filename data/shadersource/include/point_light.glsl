// The light one point light sends to a surface point, shared by the light volumes and the tiled pass so that both
// give the same image. Needs deferred_gbuffer.glsl for blinnPhongSpecular and luminance.

struct SSurface {
    vec3 position;
    vec3 normal;
    vec3 toEye;
    float specularMask;
};

struct SPointLight {
    vec3 position;
    float radius;
    vec3 color;
    float intensity;
};

// Squared falloff window: 1 at the light, zero with zero slope at the radius.
float pointLightAttenuation(float distanceToLight, float radius) {
    float ratio = clamp(distanceToLight / radius, 0.0, 1.0);
    float window = 1.0 - ratio * ratio;
    return window * window;
}

// The cosine between the surface normal and the direction to the light; zero when the point is out of the light's
// reach or faces away from it, when the light adds nothing.
float pointLightCosine(SSurface surface, SPointLight pointLight, out vec3 toLight, out float distanceToLight) {
    vec3 fromLight = surface.position - pointLight.position;
    distanceToLight = length(fromLight);
    toLight = -fromLight / max(distanceToLight, 1e-4);
    if (distanceToLight >= pointLight.radius) {
        return 0.0;
    }
    return max(dot(surface.normal, toLight), 0.0);
}

// Diffuse light in rgb and monochrome specular light in alpha, as the light buffer keeps them.
vec4 pointLightRadiance(SSurface surface, SPointLight pointLight, vec3 toLight, float distanceToLight,
                        float normalDotLight, float shadow) {
    float strength = pointLight.intensity * pointLightAttenuation(distanceToLight, pointLight.radius) * shadow;
    float specular = blinnPhongSpecular(surface.normal, toLight, surface.toEye, surface.specularMask);
    return vec4(pointLight.color * (normalDotLight * strength), luminance(pointLight.color) * specular * strength);
}

// Reads the surface of a pixel from the geometry buffer.
SSurface readSurface(vec2 texCoord, float depth, vec4 normalSpecular) {
    vec3 worldPosition = unprojectToWorld(texCoord, depth);
    return SSurface(worldPosition, decodeNormal(normalSpecular.xyz), directionToEye(texCoord, worldPosition),
                    normalSpecular.a);
}
