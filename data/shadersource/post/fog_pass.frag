#version 410 core

// Distance fog over the depth buffer. fog_type selects the kind:
//   0  no fog, the image passes unchanged;
//   1  linear fog, from clear at 2 units to full at 45 units;
//   2  exponential fog, density 0.045 per unit: haze from close by;
//   3  exponential-squared fog, density 0.05 per unit: clear near the viewer, closing in quickly further out.
// The distance is measured from the camera to the surface, so the fog on a point does not change as the camera
// turns; the surface is found with the camera's own projection. Alpha carries the depth-of-field blur amount of
// the same distance, for the blur passes.

in vec2 screenCoord;

uniform int fog_type;
uniform mat4 inverse_view_projection;
uniform vec3 camera_position;
uniform sampler2D scene_texture;
uniform sampler2D depth_texture;

layout(location = 0) out vec4 color;

#include "deferred_gbuffer.glsl"
#include "depth_of_field.glsl"

const vec3 kFogColor = vec3(0.62, 0.67, 0.74);
const float kLinearStart = 2.0;
const float kLinearEnd = 45.0;
const float kExponentialDensity = 0.045;
const float kExponentialSquaredDensity = 0.05;

// Share of the fog colour at a distance, 0 clear to 1 fully fogged.
float fogAmount(float distance) {
    if (fog_type == 1) {
        return clamp((distance - kLinearStart) / (kLinearEnd - kLinearStart), 0.0, 1.0);
    }
    if (fog_type == 2) {
        return 1.0 - exp(-kExponentialDensity * distance);
    }
    if (fog_type == 3) {
        float scaled = kExponentialSquaredDensity * distance;
        return 1.0 - exp(-scaled * scaled);
    }
    return 0.0;
}

void main() {
    vec2 texCoord = screenCoord;
    vec3 scene = texture(scene_texture, texCoord).rgb;
    vec3 worldPosition = unprojectToWorld(texCoord, texture(depth_texture, texCoord).r);
    float distance = length(worldPosition - camera_position);
    color = vec4(mix(scene, kFogColor, fogAmount(distance)), encodedBlur(distance));
}
