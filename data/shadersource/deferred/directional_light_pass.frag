#version 410 core

// One directional light over the whole screen: diffuse and specular light, shadowed through the cascades of the
// light's shadow map. Each pixel reads the cascade of its view depth with a 3 x 3 tent of bilinear depth comparisons
// (made in hardware, four texels at a time). Near the end of a cascade, where it hands over to the next, a share of
// the pixels that grows towards the end reads the next cascade instead, in a fixed screen pattern: one lookup per
// pixel, where blending the two would take two.

in vec2 screenCoord;

const int kCascades = 4;

uniform mat4 inverse_view_projection;
uniform mat4 shadow_view_projection_bias[kCascades];
uniform vec4 cascade_split_far;
uniform vec4 cascade_blend_start;
uniform vec4 cascade_texel_size;
uniform vec4 cascade_depth_range;
uniform vec3 camera_position;
uniform vec3 camera_direction;
uniform vec3 light_direction;
uniform vec3 light_color;
uniform float light_intensity;
uniform sampler2D depth_texture;
uniform sampler2D normal_specular_texture;
uniform sampler2DArrayShadow shadow_map;
uniform bool light_casts_shadow;
uniform bool show_cascades;

layout(location = 0) out vec4 light;

#include "deferred_gbuffer.glsl"

// Bias in texels of the cascade: a constant part for the depth's precision, and a part that grows with the
// receiver's slope towards the light, since the filter compares texels up to two texels from the pixel.
const float kConstantBiasTexels = 0.5;
const float kSlopeBiasTexels = 2.2;
const float kSteepestSlope = 10.0;
const vec3 kCascadeColors[kCascades] =
    vec3[](vec3(1.0, 0.25, 0.25), vec3(0.25, 1.0, 0.25), vec3(0.3, 0.45, 1.0), vec3(1.0, 0.9, 0.2));

// The comparison results of the 2 x 2 texels whose corner lies at the given texel position, as (column 0 row 1,
// column 1 row 1, column 1 row 0, column 0 row 0).
vec4 gatherAt(vec2 corner, vec2 texel, float layer, float reference) {
    return textureGather(shadow_map, vec3(corner * texel, layer), reference);
}

// Share of the light that reaches the point through one cascade: a 3 x 3 tent of bilinear comparisons, made from the
// comparisons of the 4 x 4 texels around the point, gathered four at a time. When all sixteen agree, the weights
// need not be worked out.
float cascadeShadow(int cascade, vec3 worldPosition, float slope) {
    vec4 projected = shadow_view_projection_bias[cascade] * vec4(worldPosition, 1.0);
    vec3 shadowCoord = projected.xyz / projected.w;
    if (any(lessThan(shadowCoord, vec3(0.0))) || any(greaterThan(shadowCoord, vec3(1.0)))) {
        return 1.0;
    }
    float biasTexels = kConstantBiasTexels + kSlopeBiasTexels * slope;
    float reference = shadowCoord.z - biasTexels * cascade_texel_size[cascade] / cascade_depth_range[cascade];
    vec2 size = vec2(textureSize(shadow_map, 0).xy);
    vec2 position = shadowCoord.xy * size - 0.5;
    vec2 first = floor(position);
    vec2 f = position - first;
    float layer = float(cascade);
    vec2 texel = 1.0 / size;
    vec4 lowerLeft = gatherAt(first, texel, layer, reference);
    vec4 lowerRight = gatherAt(first + vec2(2.0, 0.0), texel, layer, reference);
    vec4 upperLeft = gatherAt(first + vec2(0.0, 2.0), texel, layer, reference);
    vec4 upperRight = gatherAt(first + vec2(2.0), texel, layer, reference);
    vec4 sum = lowerLeft + lowerRight + upperLeft + upperRight;
    float lit = sum.x + sum.y + sum.z + sum.w;
    if (lit == 0.0 || lit == 16.0) {
        return lit / 16.0;
    }
    // Weights of the four columns and rows: three bilinear taps one texel apart, weighted 1, 2, 1.
    vec4 wx = vec4(1.0 - f.x, 2.0 - f.x, 1.0 + f.x, f.x) * 0.25;
    vec4 wy = vec4(1.0 - f.y, 2.0 - f.y, 1.0 + f.y, f.y) * 0.25;
    // Rows 0 to 3 of the 4 x 4 block, columns in x to w.
    vec4 row0 = vec4(lowerLeft.w, lowerLeft.z, lowerRight.w, lowerRight.z);
    vec4 row1 = vec4(lowerLeft.x, lowerLeft.y, lowerRight.x, lowerRight.y);
    vec4 row2 = vec4(upperLeft.w, upperLeft.z, upperRight.w, upperRight.z);
    vec4 row3 = vec4(upperLeft.x, upperLeft.y, upperRight.x, upperRight.y);
    return dot(wy, vec4(dot(wx, row0), dot(wx, row1), dot(wx, row2), dot(wx, row3)));
}

// A threshold in 0..1 per pixel that looks like noise and has no visible pattern at pixel scale (interleaved gradient
// noise), so that the pixels that read the next cascade spread evenly over the hand-over.
float handoverThreshold(vec2 pixel) {
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
}

// The cascade a pixel at a view depth reads (kCascades beyond the last): its own, or in the hand-over at the end of
// its own the next one, for a share of the pixels that grows from 0 to 1 over the hand-over. Worked out without
// loops or branches, which a software rasteriser runs for every pixel of a block.
int cascadeToRead(float viewDepth, vec2 pixel) {
    int cascade = int(dot(step(cascade_split_far, vec4(viewDepth)), vec4(1.0)));
    vec4 isOwn = vec4(equal(ivec4(0, 1, 2, 3), ivec4(cascade)));
    float end = dot(isOwn, cascade_split_far);
    float start = dot(isOwn, cascade_blend_start);
    float handedOver = clamp((viewDepth - start) / max(end - start, 1e-6), 0.0, 1.0);
    return cascade + 1 < kCascades && handedOver > handoverThreshold(pixel) ? cascade + 1 : cascade;
}

void main() {
    vec2 texCoord = screenCoord;
    float depth = texture(depth_texture, texCoord).r;
    // A light without direction lights nothing (normalising it would spread NaN through the light buffer).
    if (depth >= 1.0 || dot(light_direction, light_direction) <= 0.0) {
        discard;
    }
    vec3 worldPosition = unprojectToWorld(texCoord, depth);
    vec4 normalSpecular = texture(normal_specular_texture, texCoord);
    vec3 normal = decodeNormal(normalSpecular.xyz);
    vec3 toLight = -normalize(light_direction);
    float normalDotLight = max(dot(normal, toLight), 0.0);
    bool colored = show_cascades && light_casts_shadow;
    if (normalDotLight <= 0.0 && !colored) {
        discard;
    }
    int cascade = cascadeToRead(dot(worldPosition - camera_position, camera_direction), gl_FragCoord.xy);
    float shadow = 1.0;
    if (light_casts_shadow && cascade < kCascades && normalDotLight > 0.0) {
        float cosine = max(normalDotLight, 1.0 / kSteepestSlope);
        float slope = min(sqrt(1.0 - cosine * cosine) / cosine, kSteepestSlope);
        shadow = cascadeShadow(cascade, worldPosition, slope);
    }
    float strength = light_intensity * shadow;
    float specular = blinnPhongSpecular(normal, toLight, directionToEye(texCoord, worldPosition), normalSpecular.a);
    light = vec4(light_color * (normalDotLight * strength), luminance(light_color) * specular * strength);
    if (colored && cascade < kCascades) {
        light.rgb = kCascadeColors[cascade] * (light.rgb + 0.2 * light_intensity);
    }
}
