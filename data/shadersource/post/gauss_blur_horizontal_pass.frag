#version 410 core

// One direction of a separable Gaussian blur. blur_strength is the standard deviation in pixels of a 400-pixel
// high image; it grows with the frame height so that the look does not depend on the window size.

in vec2 screenCoord;

uniform float screen_width;
uniform float screen_height;
uniform float blur_strength;
uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

const int kMaximumRadius = 24;

// Clamped to the image: the wrap mode of the target would otherwise fetch from the opposite edge.
vec3 fetch(vec2 texCoord) {
    vec2 halfTexel = 0.5 / vec2(screen_width, screen_height);
    return texture(scene_texture, clamp(texCoord, halfTexel, 1.0 - halfTexel)).rgb;
}

float gaussian(float offset, float sigma) {
    return exp(-0.5 * offset * offset / (sigma * sigma));
}

void main() {
    vec2 step = vec2(1.0 / screen_width, 0.0);
    float sigma = max(blur_strength * screen_height / 400.0, 0.001);
    int radius = min(int(ceil(3.0 * sigma)), kMaximumRadius);
    vec3 sum = fetch(screenCoord);
    float weightSum = 1.0;
    // Neighbouring taps are paired into one linearly filtered fetch between them, halving the fetches.
    for (int i = 1; i <= radius; i += 2) {
        float first = gaussian(float(i), sigma);
        float second = gaussian(float(i + 1), sigma);
        float weight = first + second;
        float offset = (float(i) * first + float(i + 1) * second) / weight;
        sum += weight * (fetch(screenCoord + offset * step) + fetch(screenCoord - offset * step));
        weightSum += 2.0 * weight;
    }
    color = vec4(sum / weightSum, 1.0);
}
