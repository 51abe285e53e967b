#version 410 core

// Every point light without a shadow, in one full-screen pass: each cell (screen tile and depth slice) lists the
// lights whose sphere may reach into it, and a pixel reads the geometry buffer once and adds the light of each of its
// cell's lights.

in vec2 screenCoord;

uniform float screen_width;
uniform float screen_height;
uniform mat4 inverse_view_projection;
uniform sampler2D depth_texture;
uniform sampler2D normal_specular_texture;
// Two texels per light: position and radius, colour and intensity.
uniform samplerBuffer light_data;
// Per cell: the first entry of its list in light_indices and the number of entries.
uniform usamplerBuffer tile_lights;
uniform usamplerBuffer light_indices;

layout(location = 0) out vec4 light;

#include "deferred_gbuffer.glsl"
#include "point_light.glsl"
#include "light_cells.glsl"

void main() {
    float depth = texture(depth_texture, screenCoord).r;
    if (depth >= 1.0) {
        discard;
    }
    vec3 worldPosition = unprojectToWorld(screenCoord, depth);
    ivec2 pixel = ivec2(screenCoord * vec2(screen_width, screen_height));
    uvec2 range = texelFetch(tile_lights, lightCellOf(pixel, worldPosition)).rg;
    if (range.y == 0u) {
        discard;
    }
    SSurface surface = readSurface(screenCoord, depth, texture(normal_specular_texture, screenCoord));
    vec4 sum = vec4(0.0);
    for (uint entry = range.x; entry < range.x + range.y; ++entry) {
        int index = int(texelFetch(light_indices, int(entry)).r) * 2;
        vec4 positionRadius = texelFetch(light_data, index);
        vec4 colorIntensity = texelFetch(light_data, index + 1);
        SPointLight pointLight =
            SPointLight(positionRadius.xyz, positionRadius.w, colorIntensity.rgb, colorIntensity.a);
        vec3 toLight;
        float distanceToLight;
        float normalDotLight = pointLightCosine(surface, pointLight, toLight, distanceToLight);
        if (normalDotLight > 0.0) {
            sum += pointLightRadiance(surface, pointLight, toLight, distanceToLight, normalDotLight, 1.0);
        }
    }
    light = sum;
}
