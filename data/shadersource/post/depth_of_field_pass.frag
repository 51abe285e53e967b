#version 410 core

// Depth of field: sharp between focus_near and focus_far from the camera, blending smoothly to the blurred
// image towards blur_near in front and blur_far behind; fully blurred beyond them.

in vec2 screenCoord;

uniform mat4 inverse_view_projection;
uniform vec3 camera_position;
uniform float blur_near;
uniform float focus_near;
uniform float focus_far;
uniform float blur_far;
uniform sampler2D scene_texture;
uniform sampler2D blur_texture;
// The corner of blur_texture that holds the blurred image, made at a reduced size.
uniform vec2 blur_region;
uniform sampler2D depth_texture;

layout(location = 0) out vec4 color;

#include "deferred_gbuffer.glsl"

float blurAmount(float distance) {
    if (distance < focus_near) {
        return 1.0 - smoothstep(blur_near, focus_near, distance);
    }
    return smoothstep(focus_far, blur_far, distance);
}

vec3 blurredAt(vec2 point) {
    vec2 lastTexel = blur_region - 0.5 / vec2(textureSize(blur_texture, 0));
    return texture(blur_texture, min(point * blur_region, lastTexel)).rgb;
}

void main() {
    vec2 texCoord = screenCoord;
    vec3 worldPosition = unprojectToWorld(texCoord, texture(depth_texture, texCoord).r);
    float amount = blurAmount(length(worldPosition - camera_position));
    color = vec4(mix(texture(scene_texture, texCoord).rgb, blurredAt(texCoord), amount), 1.0);
}
