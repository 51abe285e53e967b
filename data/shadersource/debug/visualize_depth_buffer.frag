#version 410 core

// The depth buffer as grey: the distance along the view axis, linearised with the planes received, on a
// logarithmic ramp so that both the near scene and the far plane stay readable. Near is dark, far is bright.

in vec2 screenCoord;

uniform float camera_z_near;
uniform float camera_z_far;
uniform sampler2D depth_texture;

layout(location = 0) out vec4 color;

#include "post_depth.glsl"

void main() {
    float depth = texture(depth_texture, screenCoord).r;
    float distance = linearDepth(depth, camera_z_near, camera_z_far);
    float grey = clamp(log2(1.0 + distance) / log2(1.0 + camera_z_far), 0.0, 1.0);
    color = vec4(vec3(grey), 1.0);
}
