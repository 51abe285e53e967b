#version 410 core

// Depth of field: sharp between focus_near and focus_far from the camera, blending smoothly to the blurred
// image towards blur_near in front and blur_far behind; fully blurred beyond them. A blurred object in front also
// spreads over the sharp surfaces around its silhouette, by the near coverage the blur passes keep in alpha.
// Each pixel's own blur amount comes from the alpha of the fogged image: the fog pass found it from the depth, the
// camera position and the inverse view-projection, which this pass still receives for programs that replace it.

in vec2 screenCoord;

uniform mat4 inverse_view_projection;
uniform vec3 camera_position;
uniform sampler2D scene_texture;
uniform sampler2D blur_texture;
// The corner of blur_texture that holds the blurred image, made at a reduced size.
uniform vec2 blur_region;
uniform sampler2D depth_texture;

layout(location = 0) out vec4 color;

#include "depth_of_field.glsl"

vec4 blurredAt(vec2 point) {
    vec2 lastTexel = blur_region - 0.5 / vec2(textureSize(blur_texture, 0));
    return texture(blur_texture, min(point * blur_region, lastTexel));
}

void main() {
    vec2 texCoord = screenCoord;
    vec4 blurred = blurredAt(texCoord);
    // Just outside a blurred object's silhouette half of the neighbourhood is covered: doubling the coverage meets
    // the object's own amount there, so its soft edge has no step.
    float spread = min(2.0 * blurred.a, 1.0);
    // The fog pass left each pixel's own blur amount in alpha.
    vec4 sharp = texelFetch(scene_texture, ivec2(gl_FragCoord.xy), 0);
    float amount = max(blurAmountOf(sharp.a), spread);
    color = vec4(mix(sharp.rgb, blurred.rgb, amount), 1.0);
}
