#version 410 core

// Fast approximate anti-aliasing: finds edges by the luminance contrast around a pixel, estimates the edge
// direction from the luminance gradient of the four diagonal neighbours, and blends along that direction.
// Where the wide blend would cross into a different region the narrow one is kept.

in vec2 screenCoord;

uniform float screen_width;
uniform float screen_height;
uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

const float kReduceMinimum = 1.0 / 128.0;
const float kReduceScale = 1.0 / 8.0;
const float kSpanMaximum = 8.0;
const float kContrastThreshold = 0.0312;
const float kRelativeThreshold = 0.125;

float luma(vec3 rgb) {
    return dot(rgb, vec3(0.299, 0.587, 0.114));
}

// The image is clamped at its edges by its sampling, so taps beyond them repeat the border.
vec3 sampleAt(vec2 texCoord) {
    return texture(scene_texture, texCoord).rgb;
}

// The pixel's own texel and its neighbours are read unfiltered: filtering exact texel centres only costs.
vec3 texelAt(ivec2 pixel, ivec2 offset) {
    ivec2 lastTexel = textureSize(scene_texture, 0) - 1;
    return texelFetch(scene_texture, clamp(pixel + offset, ivec2(0), lastTexel), 0).rgb;
}

void main() {
    vec2 texel = 1.0 / vec2(screen_width, screen_height);
    vec2 texCoord = screenCoord;
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 centre = texelAt(pixel, ivec2(0, 0));
    float lumaCentre = luma(centre);
    float lumaNorthWest = luma(texelAt(pixel, ivec2(-1, 1)));
    float lumaNorthEast = luma(texelAt(pixel, ivec2(1, 1)));
    float lumaSouthWest = luma(texelAt(pixel, ivec2(-1, -1)));
    float lumaSouthEast = luma(texelAt(pixel, ivec2(1, -1)));

    float lumaMinimum = min(lumaCentre, min(min(lumaNorthWest, lumaNorthEast), min(lumaSouthWest, lumaSouthEast)));
    float lumaMaximum = max(lumaCentre, max(max(lumaNorthWest, lumaNorthEast), max(lumaSouthWest, lumaSouthEast)));
    if (lumaMaximum - lumaMinimum < max(kContrastThreshold, lumaMaximum * kRelativeThreshold)) {
        color = vec4(centre, 1.0);
        return;
    }

    // The gradient (east minus west, north minus south) points across the edge; the blend direction runs along
    // it, at right angles to the gradient. North is +y here: texture coordinates grow upwards in GL.
    vec2 direction = vec2((lumaNorthWest + lumaNorthEast) - (lumaSouthWest + lumaSouthEast),
                          (lumaNorthWest + lumaSouthWest) - (lumaNorthEast + lumaSouthEast));
    float directionReduce =
        max((lumaNorthWest + lumaNorthEast + lumaSouthWest + lumaSouthEast) * 0.25 * kReduceScale, kReduceMinimum);
    float inverseSmallest = 1.0 / (min(abs(direction.x), abs(direction.y)) + directionReduce);
    direction = clamp(direction * inverseSmallest, vec2(-kSpanMaximum), vec2(kSpanMaximum)) * texel;

    vec3 narrow = 0.5 * (sampleAt(texCoord + direction * (1.0 / 3.0 - 0.5)) +
                         sampleAt(texCoord + direction * (2.0 / 3.0 - 0.5)));
    vec3 wide = narrow * 0.5 + 0.25 * (sampleAt(texCoord - direction * 0.5) + sampleAt(texCoord + direction * 0.5));
    float lumaWide = luma(wide);
    color = vec4((lumaWide < lumaMinimum || lumaWide > lumaMaximum) ? narrow : wide, 1.0);
}
