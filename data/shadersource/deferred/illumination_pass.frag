#version 410 core

// Lit colour: the light the surface sends to the eye, plus bloom when it is on, exposed, tone-mapped and
// sRGB-encoded here, so post-processing works on the image as the screen shows it. Pixels without geometry show a
// dim sky gradient (display colours) so that an empty background is not flat black.

in vec2 screenCoord;

uniform sampler2D light_texture;
uniform sampler2D diffuse_glow_texture;
uniform sampler2D depth_texture;
uniform sampler2D bloom_texture;
// 0 when bloom is off: the bloom image is then not read.
uniform float bloom_strength;

layout(location = 0) out vec4 color;

#include "display_color.glsl"
#include "lit_radiance.glsl"

const vec3 kSkyHorizon = vec3(0.32, 0.36, 0.42);
const vec3 kSkyZenith = vec3(0.08, 0.11, 0.18);

void main() {
    vec2 texCoord = screenCoord;
    if (texture(depth_texture, texCoord).r >= 1.0) {
        color = vec4(mix(kSkyHorizon, kSkyZenith, texCoord.y), 1.0);
        return;
    }
    vec3 lit = litRadiance(texture(light_texture, texCoord), texture(diffuse_glow_texture, texCoord));
    if (bloom_strength > 0.0) {
        lit += bloom_strength * texture(bloom_texture, texCoord).rgb;
    }
    color = vec4(displayColor(lit), 1.0);
}
