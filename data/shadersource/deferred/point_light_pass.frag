#version 410 core

// One point light: diffuse and specular light with a smooth falloff that reaches zero at the radius, shadowed
// by the light's distance cube with a soft, biased percentage-closer lookup.

uniform float screen_width;
uniform float screen_height;
uniform mat4 inverse_view_projection;
uniform vec3 light_position;
uniform float light_radius;
uniform vec3 light_color;
uniform float light_intensity;
uniform sampler2D depth_texture;
uniform sampler2D normal_specular_texture;
uniform samplerCube shadow_cube;
uniform bool light_casts_shadow;

layout(location = 0) out vec4 light;

#include "deferred_gbuffer.glsl"
#include "point_light.glsl"

const int kShadowSamples = 20;
const vec3 kShadowOffsets[kShadowSamples] = vec3[](
    vec3(1, 1, 1), vec3(1, -1, 1), vec3(-1, -1, 1), vec3(-1, 1, 1), vec3(1, 1, -1), vec3(1, -1, -1),
    vec3(-1, -1, -1), vec3(-1, 1, -1), vec3(1, 1, 0), vec3(1, -1, 0), vec3(-1, -1, 0), vec3(-1, 1, 0),
    vec3(1, 0, 1), vec3(-1, 0, 1), vec3(1, 0, -1), vec3(-1, 0, -1), vec3(0, 1, 1), vec3(0, -1, 1),
    vec3(0, -1, -1), vec3(0, 1, -1));

float shadowFactor(vec3 fromLight, float normalDotLight) {
    float distanceToLight = length(fromLight);
    // One cube texel spans about distance * 2 / side, and faces come in several sides: the bias is two texels, and
    // up to six more for grazing surfaces, which need more room than facing ones.
    float texel = 2.0 / float(textureSize(shadow_cube, 0).x);
    float bias = distanceToLight * texel * (2.0 + 6.0 * (1.0 - normalDotLight)) + 0.01;
    // The filter widens with distance, giving a penumbra that softens away from the light; it spans about three
    // quarters of a texel of the smallest faces (side 256) and more of the larger ones.
    float filterRadius = 0.006 * distanceToLight + 0.02;
    float reference = distanceToLight - bias;
    // The first eight taps (the cube corners) decide most pixels: when they agree the pixel is fully lit or
    // fully shadowed.
    float lit = 0.0;
    for (int i = 0; i < 8; ++i) {
        lit += step(reference, texture(shadow_cube, fromLight + kShadowOffsets[i] * filterRadius).r);
    }
    if (lit == 0.0 || lit == 8.0) {
        return lit * 0.125;
    }
    for (int i = 8; i < kShadowSamples; ++i) {
        lit += step(reference, texture(shadow_cube, fromLight + kShadowOffsets[i] * filterRadius).r);
    }
    return lit / float(kShadowSamples);
}

void main() {
    // The light volume covers only part of the screen, so the pixel's own position addresses the buffers.
    vec2 texCoord = gl_FragCoord.xy / vec2(screen_width, screen_height);
    float depth = texture(depth_texture, texCoord).r;
    if (depth >= 1.0) {
        discard;
    }
    vec3 worldPosition = unprojectToWorld(texCoord, depth);
    // Most pixels of a volume lie outside the light's reach: they need not read their normal.
    if (distance(worldPosition, light_position) >= light_radius) {
        discard;
    }
    SSurface surface = readSurface(texCoord, depth, texture(normal_specular_texture, texCoord));
    SPointLight pointLight = SPointLight(light_position, light_radius, light_color, light_intensity);
    vec3 toLight;
    float distanceToLight;
    float normalDotLight = pointLightCosine(surface, pointLight, toLight, distanceToLight);
    if (normalDotLight <= 0.0) {
        discard;
    }
    float shadow = light_casts_shadow ? shadowFactor(-toLight * distanceToLight, normalDotLight) : 1.0;
    light = pointLightRadiance(surface, pointLight, toLight, distanceToLight, normalDotLight, shadow);
}
