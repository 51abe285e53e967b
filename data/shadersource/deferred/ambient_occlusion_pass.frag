#version 410 core

// Screen-space ambient occlusion at half the window's size: eight points in the hemisphere above each surface
// point, within a fixed world radius, are projected into the depth buffer; each one that lies behind the scene's
// surface there (and not far behind, so that a distant background does not darken the edges before it) blocks part
// of the sky. A 4 x 4 pattern of rotations turns the points from pixel to pixel; the blur pass averages it away.

in vec2 screenCoord;

uniform sampler2D depth_texture;
uniform sampler2D normal_specular_texture;
uniform mat4 inverse_view_projection;
uniform mat4 view_projection;
uniform mat4 projection;

layout(location = 0) out vec4 occlusion;

#include "deferred_gbuffer.glsl"

const float kRadius = 0.8;
// How far in front of a point the surface must lie to block it: keeps a flat surface from shadowing itself.
const float kBias = 0.02;
const int kSamples = 8;
// Spread over the hemisphere about +z, nearer points first, so that creases as well as corners are found.
const vec3 kKernel[kSamples] = vec3[](
    vec3(0.470, 0.000, 0.068), vec3(-0.395, 0.361, 0.127), vec3(0.052, -0.590, 0.199), vec3(0.389, 0.508, 0.284),
    vec3(-0.664, -0.117, 0.383), vec3(0.584, -0.371, 0.494), vec3(-0.179, 0.664, 0.619), vec3(-0.302, -0.581, 0.756));

// Distance in front of the camera of a depth buffer value, for a perspective projection.
float viewDepth(float depth) {
    return projection[3][2] / ((depth * 2.0 - 1.0) + projection[2][2]);
}

void main() {
    ivec2 size = textureSize(depth_texture, 0);
    ivec2 pixel = ivec2(screenCoord * vec2(size));
    float depth = texelFetch(depth_texture, pixel, 0).r;
    if (depth >= 1.0) {
        occlusion = vec4(1.0);
        return;
    }
    vec3 position = unprojectToWorld((vec2(pixel) + 0.5) / vec2(size), depth);
    vec3 normal = decodeNormal(texelFetch(normal_specular_texture, pixel, 0).xyz);

    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    float angle = float(cell.x * 4 + cell.y) * 0.3927;
    vec3 helper = abs(normal.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 tangent = normalize(cross(helper, normal));
    vec3 bitangent = cross(normal, tangent);
    vec3 side = cos(angle) * tangent + sin(angle) * bitangent;
    vec3 across = cross(normal, side);

    float blocked = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        vec3 point = position + kRadius * (side * kKernel[i].x + across * kKernel[i].y + normal * kKernel[i].z);
        vec4 clip = view_projection * vec4(point, 1.0);
        vec2 texCoord = clip.xy / clip.w * 0.5 + 0.5;
        if (clip.w <= 0.0 || any(lessThan(texCoord, vec2(0.0))) || any(greaterThan(texCoord, vec2(1.0)))) {
            continue;
        }
        float surface = viewDepth(texture(depth_texture, texCoord).r);
        float inFront = clip.w - surface;
        blocked += step(kBias, inFront) * smoothstep(0.0, 1.0, kRadius / max(inFront, 1e-4));
    }
    occlusion = vec4(1.0 - blocked / float(kSamples));
}
