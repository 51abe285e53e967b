// One direction of the separable, depth-weighted Gaussian blur of depth of field, shared by the vertical and the
// horizontal pass. blur_strength is the standard deviation in pixels of a 400-pixel high image; it grows with the
// frame height so that the look does not depend on the window size. The blur runs at a reduced size:
// screen_width and screen_height are that size, and source_region is the part of the input texture that holds
// the image to blur (all of it, or the corner a reduced pass wrote), clamped at its edges.
//
// A plain blur would halo in two ways. In-focus colours would bleed into the blurred background around them: so
// every tap counts by its own blur amount, and sharp surfaces, which show the sharp image anyway, add almost
// nothing to the blurred one. And a blurred object in front would end at a sharp silhouette, since the in-focus
// pixels around it take the sharp image: so alpha carries the Gaussian-weighted near blur amount of the
// neighbourhood, which the composition uses to spread the object over what lies behind it.
//
// Expects depth_of_field.glsl included before it, and the including pass to define tapBlurAmount and
// tapNearCoverage.

in vec2 screenCoord;

uniform float screen_width;
uniform float screen_height;
uniform float blur_strength;
uniform vec2 source_region;
uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

const int kMaximumRadius = 24;

// How blurred the surface under a tap is, and the near blur amount the tap stands for. Both passes read the amount
// from the fogged image's alpha; the first finds the near amount there too, the second takes the one its first
// pass blurred.
float tapBlurAmount(vec2 point, vec4 tap);
float tapNearCoverage(vec4 tap);

float gaussian(float offset, float sigma) {
    return exp(-0.5 * offset * offset / (sigma * sigma));
}

// The texel of a texture under a point of the screen, kept inside the given region of the texture so that nothing
// beyond it bleeds in. Unfiltered fetches: the taps lie whole pixels apart, and filtering costs a software
// rasteriser several times a plain fetch.
ivec2 texelAt(sampler2D source, vec2 point, vec2 region) {
    vec2 size = vec2(textureSize(source, 0));
    return clamp(ivec2(point * region * size), ivec2(0), ivec2(region * size) - 1);
}

vec4 sampleAt(vec2 point) {
    return texelFetch(scene_texture, texelAt(scene_texture, point, source_region), 0);
}

// The weight of a sharp tap: enough to keep an all-sharp neighbourhood's sum from vanishing, too little to show
// next to any blurred tap.
const float kSharpTapWeight = 0.001;

// Blurs along the given step of one pixel. The taps lie whole pixels apart, each weighed by its own blur amount:
// the usual single linearly filtered fetch between two taps would mix a sharp colour into a blurred one.
void blurAlong(vec2 step) {
    float sigma = max(blur_strength * screen_height / 400.0, 0.001);
    // Two standard deviations hold 95 % of the Gaussian's weight.
    int radius = min(int(ceil(2.0 * sigma)), kMaximumRadius);
    vec3 colourSum = vec3(0.0);
    float colourWeight = 0.0;
    float coverageSum = 0.0;
    float coverageWeight = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        vec2 point = screenCoord + float(i) * step;
        vec4 tap = sampleAt(point);
        float weight = gaussian(float(i), sigma);
        float colourShare = weight * (tapBlurAmount(point, tap) + kSharpTapWeight);
        colourSum += colourShare * tap.rgb;
        colourWeight += colourShare;
        coverageSum += weight * tapNearCoverage(tap);
        coverageWeight += weight;
    }
    color = vec4(colourSum / colourWeight, coverageSum / coverageWeight);
}
