// One direction of a separable Gaussian blur, shared by the vertical and the horizontal pass. blur_strength is
// the standard deviation in pixels of a 400-pixel high image; it grows with the frame height so that the look
// does not depend on the window size. The image is clamped at its edges by its sampling.

in vec2 screenCoord;

uniform float screen_width;
uniform float screen_height;
uniform float blur_strength;
uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

const int kMaximumRadius = 24;

float gaussian(float offset, float sigma) {
    return exp(-0.5 * offset * offset / (sigma * sigma));
}

// Blurs along the given step of one pixel.
void blurAlong(vec2 step) {
    float sigma = max(blur_strength * screen_height / 400.0, 0.001);
    int radius = min(int(ceil(3.0 * sigma)), kMaximumRadius);
    vec3 sum = texture(scene_texture, screenCoord).rgb;
    float weightSum = 1.0;
    // Neighbouring taps are paired into one linearly filtered fetch between them, halving the fetches.
    for (int i = 1; i <= radius; i += 2) {
        float first = gaussian(float(i), sigma);
        float second = gaussian(float(i + 1), sigma);
        float weight = first + second;
        float offset = (float(i) * first + float(i + 1) * second) / weight;
        sum += weight * (texture(scene_texture, screenCoord + offset * step).rgb +
                         texture(scene_texture, screenCoord - offset * step).rgb);
        weightSum += 2.0 * weight;
    }
    color = vec4(sum / weightSum, 1.0);
}
