#version 410 core

// The bright parts of the lit image at a quarter of its size in each direction: each pixel averages four taps
// spread over the sixteen full-size pixels it covers, and keeps of that light what lies above the threshold, so
// that only light brighter than the screen can show bleeds.

in vec2 screenCoord;

uniform sampler2D light_texture;
uniform sampler2D diffuse_glow_texture;
uniform sampler2D depth_texture;
uniform float bloom_threshold;

layout(location = 0) out vec4 bright;

#include "display_color.glsl"
#include "lit_radiance.glsl"

vec3 radianceAt(ivec2 pixel) {
    if (texelFetch(depth_texture, pixel, 0).r >= 1.0) {
        return vec3(0.0);
    }
    return litRadiance(texelFetch(light_texture, pixel, 0), texelFetch(diffuse_glow_texture, pixel, 0));
}

void main() {
    ivec2 size = textureSize(light_texture, 0);
    ivec2 corner = ivec2(screenCoord * vec2(size)) - ivec2(2);
    vec3 radiance = 0.25 * (radianceAt(corner + ivec2(0, 0)) + radianceAt(corner + ivec2(2, 0)) +
                            radianceAt(corner + ivec2(0, 2)) + radianceAt(corner + ivec2(2, 2)));
    radiance *= exposure;
    float peak = max(max(radiance.r, radiance.g), radiance.b);
    // A soft knee: the part above the threshold, in the colour of the light.
    float above = max(peak - bloom_threshold, 0.0);
    bright = vec4(peak > 0.0 ? radiance * (above / peak) : vec3(0.0), 1.0);
}
