#version 410 core

// One directional light over the whole screen: diffuse and specular light, shadowed through the light's depth
// map with a 16-tap Poisson percentage-closer filter that follows the receiver's plane.

in vec2 screenCoord;

uniform mat4 inverse_view_projection;
uniform mat4 shadow_view_projection_bias;
uniform vec3 light_direction;
uniform vec3 light_color;
uniform float light_intensity;
uniform sampler2D depth_texture;
uniform sampler2D normal_specular_texture;
uniform sampler2DShadow shadow_map;
uniform bool light_casts_shadow;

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
// Left for the precision of the positions read back from the depth buffer, in shadow depth units (300 world
// units): 0.015 world units.
const float kConstantBias = 0.00005;
// A receiver plane steeper than this (depth per texture coordinate) is treated as this steep.
const float kMaximumDepthSlope = 8.0;

// How the receiver's shadow depth changes across the shadow map, from the screen-space derivatives of its shadow
// coordinates: the receiver is taken as planar around the pixel.
vec2 receiverDepthSlope(vec3 shadowCoord) {
    vec3 alongX = dFdx(shadowCoord);
    vec3 alongY = dFdy(shadowCoord);
    mat2 texCoordChange = transpose(mat2(alongX.xy, alongY.xy));
    if (abs(determinant(texCoordChange)) < 1e-14) {
        return vec2(0.0);
    }
    vec2 slope = inverse(texCoordChange) * vec2(alongX.z, alongY.z);
    float steepness = length(slope);
    return steepness > kMaximumDepthSlope ? slope * (kMaximumDepthSlope / steepness) : slope;
}

// One tap of the filter: the texel under the Poisson offset, compared with the receiver plane at its centre.
float shadowTap(vec3 shadowCoord, vec2 depthSlope, vec2 mapSize, int index) {
    vec2 tap = shadowCoord.xy + kPoissonDisk[index] * kFilterTexels / mapSize;
    vec2 texelCentre = (floor(tap * mapSize) + 0.5) / mapSize;
    float reference = shadowCoord.z + dot(depthSlope, texelCentre - shadowCoord.xy) - kConstantBias;
    return texture(shadow_map, vec3(texelCentre, reference));
}

// Percentage of the light that reaches the point at shadowCoord. Each tap reads one shadow-map texel at its centre
// and compares it with the receiver's own depth at that centre (the receiver plane followed across the filter),
// so that neither the filter's spread nor the texel size needs a depth bias, and shadows start where their
// casters touch.
float shadowFactor(vec3 shadowCoord, vec2 depthSlope) {
    if (any(lessThan(shadowCoord.xyz, vec3(0.0))) || any(greaterThan(shadowCoord.xyz, vec3(1.0)))) {
        return 1.0;
    }
    vec2 mapSize = vec2(textureSize(shadow_map, 0));
    // Four spread taps decide most pixels: when they agree the pixel is fully lit or fully shadowed.
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        lit += shadowTap(shadowCoord, depthSlope, mapSize, i);
    }
    if (lit == 0.0 || lit == 4.0) {
        return lit * 0.25;
    }
    for (int i = 4; i < kShadowSamples; ++i) {
        lit += shadowTap(shadowCoord, depthSlope, mapSize, i);
    }
    return lit / float(kShadowSamples);
}

void main() {
    vec2 texCoord = screenCoord;
    float depth = texture(depth_texture, texCoord).r;
    vec3 worldPosition = unprojectToWorld(texCoord, depth);
    vec4 projected = shadow_view_projection_bias * vec4(worldPosition, 1.0);
    vec3 shadowCoord = projected.xyz / projected.w;
    // Derivatives first, while every pixel of the quad still runs.
    vec2 depthSlope = receiverDepthSlope(shadowCoord);
    if (depth >= 1.0) {
        discard;
    }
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
    float strength = light_intensity * (light_casts_shadow ? shadowFactor(shadowCoord, depthSlope) : 1.0);
    float specular = blinnPhongSpecular(normal, toLight, directionToEye(texCoord, worldPosition), normalSpecular.a);
    light = vec4(light_color * (normalDotLight * strength), luminance(light_color) * specular * strength);
}
