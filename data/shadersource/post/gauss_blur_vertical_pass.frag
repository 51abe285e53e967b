#version 410 core

// One direction of a separable Gaussian blur. blur_strength is the standard deviation in pixels of a 300-pixel
// high image; it grows with the frame height so that the look does not depend on the window size.

in vec2 screenCoord;

uniform float screen_width;
uniform float screen_height;
uniform float blur_strength;
uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

const int kMaximumRadius = 24;

void main() {
    vec2 texCoord = screenCoord;
    vec2 step = vec2(0.0, 1.0 / screen_height);
    float sigma = max(blur_strength * screen_height / 300.0, 0.001);
    int radius = min(int(ceil(3.0 * sigma)), kMaximumRadius);
    vec3 sum = vec3(0.0);
    float weightSum = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        float weight = exp(-0.5 * float(i * i) / (sigma * sigma));
        sum += weight * texture(scene_texture, texCoord + float(i) * step).rgb;
        weightSum += weight;
    }
    color = vec4(sum / weightSum, 1.0);
}
