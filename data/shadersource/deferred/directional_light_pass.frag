#version 410 core

// One directional light over the whole screen: diffuse and specular light, shadowed through the light's depth
// map with a 16-tap Poisson percentage-closer filter and a slope-scaled bias against acne.

in vec2 screenCoord;

uniform mat4 inverse_view_projection;
uniform mat4 shadow_view_projection_bias;
uniform vec3 light_direction;
uniform vec3 light_color;
uniform float light_intensity;
uniform sampler2D depth_texture;
uniform sampler2D normal_specular_texture;
uniform sampler2DShadow shadow_map;

layout(location = 0) out vec4 light;

#include "deferred_gbuffer.glsl"

const int kShadowSamples = 16;
const vec2 kPoissonDisk[kShadowSamples] = vec2[](
    vec2(-0.9420, -0.3991), vec2(0.9456, -0.7689), vec2(-0.0942, -0.9294), vec2(0.3450, 0.2939),
    vec2(-0.9159, 0.4577), vec2(-0.8154, -0.8791), vec2(-0.3828, 0.2768), vec2(0.9748, 0.7565),
    vec2(0.4432, -0.9751), vec2(0.5374, -0.4737), vec2(-0.2650, -0.4189), vec2(0.7920, 0.1909),
    vec2(-0.2419, 0.9971), vec2(-0.8141, 0.9144), vec2(0.1998, 0.7864), vec2(0.1438, -0.1410));
// Filter radius in shadow map texels.
const float kFilterTexels = 2.5;

float shadowFactor(vec3 worldPosition, float normalDotLight) {
    vec4 shadowCoord = shadow_view_projection_bias * vec4(worldPosition, 1.0);
    shadowCoord.xyz /= shadowCoord.w;
    if (any(lessThan(shadowCoord.xyz, vec3(0.0))) || any(greaterThan(shadowCoord.xyz, vec3(1.0)))) {
        return 1.0;
    }
    // Depth spans 300 world units: 0.0005 is 0.15 units, growing towards grazing angles.
    float slope = sqrt(max(1.0 - normalDotLight * normalDotLight, 0.0)) / max(normalDotLight, 0.05);
    float bias = 0.0004 + 0.0006 * min(slope, 4.0);
    vec2 texel = 1.0 / vec2(textureSize(shadow_map, 0));
    float reference = shadowCoord.z - bias;
    // Four spread taps decide most pixels: when they agree the pixel is fully lit or fully shadowed.
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        lit += texture(shadow_map, vec3(shadowCoord.xy + kPoissonDisk[i] * kFilterTexels * texel, reference));
    }
    if (lit == 0.0 || lit == 4.0) {
        return lit * 0.25;
    }
    for (int i = 4; i < kShadowSamples; ++i) {
        lit += texture(shadow_map, vec3(shadowCoord.xy + kPoissonDisk[i] * kFilterTexels * texel, reference));
    }
    return lit / float(kShadowSamples);
}

void main() {
    vec2 texCoord = screenCoord;
    float depth = texture(depth_texture, texCoord).r;
    if (depth >= 1.0) {
        discard;
    }
    vec3 worldPosition = unprojectToWorld(texCoord, depth);
    vec4 normalSpecular = texture(normal_specular_texture, texCoord);
    vec3 normal = decodeNormal(normalSpecular.xyz);
    // A light without direction lights nothing (normalising it would spread NaN through the light buffer).
    if (dot(light_direction, light_direction) <= 0.0) {
        discard;
    }
    vec3 toLight = -normalize(light_direction);
    float normalDotLight = max(dot(normal, toLight), 0.0);
    if (normalDotLight <= 0.0) {
        discard;
    }
    float strength = light_intensity * shadowFactor(worldPosition, normalDotLight);
    float specular = blinnPhongSpecular(normal, toLight, directionToEye(texCoord, worldPosition), normalSpecular.a);
    light = vec4(light_color * (normalDotLight * strength), luminance(light_color) * specular * strength);
}
