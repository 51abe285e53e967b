#version 410 core

// Averages the occlusion over 4 x 4 texels, the size of its pattern of rotations: four filtered taps, each the mean
// of a 2 x 2 block.

in vec2 screenCoord;

uniform sampler2D scene_texture;

layout(location = 0) out vec4 occlusion;

void main() {
    vec2 texel = 1.0 / vec2(textureSize(scene_texture, 0));
    float sum = texture(scene_texture, screenCoord + texel * vec2(-1.0, -1.0)).r +
                texture(scene_texture, screenCoord + texel * vec2(1.0, -1.0)).r +
                texture(scene_texture, screenCoord + texel * vec2(-1.0, 1.0)).r +
                texture(scene_texture, screenCoord + texel * vec2(1.0, 1.0)).r;
    occlusion = vec4(0.25 * sum);
}
