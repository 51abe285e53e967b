// Light is added up in linear space; an image for the screen is exposed, tone-mapped and then sRGB-encoded. Both
// renderers use these functions and set "exposure", so that they show the same light equally bright.

uniform float exposure;

// A filmic shoulder without a toe: light up to kShoulderStart is shown as it is, so mid-grey 0.18 keeps its
// brightness (Reinhard's curve showed it at 0.15); above, highlights roll off smoothly (with the same slope where the
// shoulder starts) towards 1, which only unbounded light reaches. A toe, as ACES fits have, would crush dim scenes
// and, applied to the brightest channel, would brighten a dim surface's other channels as one channel's light grows.
const float kShoulderStart = 0.25;

float filmicCurve(float x) {
    if (x <= kShoulderStart) {
        return x;
    }
    float above = x - kShoulderStart;
    return kShoulderStart + above / (1.0 + above / (1.0 - kShoulderStart));
}

// The curve on the brightest channel, with the colour scaled alike: no channel reaches 1, so a bright coloured light
// keeps its hue and saturation instead of clipping towards yellow or white.
vec3 toneMap(vec3 radiance) {
    vec3 light = max(radiance, 0.0);
    float peak = max(max(light.r, light.g), light.b);
    return peak > 0.0 ? light * (filmicCurve(peak) / peak) : vec3(0.0);
}

vec3 encodeSrgb(vec3 linear) {
    vec3 clamped = clamp(linear, 0.0, 1.0);
    return mix(12.92 * clamped, 1.055 * pow(clamped, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, clamped));
}

vec3 decodeSrgb(vec3 encoded) {
    return mix(encoded / 12.92, pow((encoded + 0.055) / 1.055, vec3(2.4)), step(0.04045, encoded));
}

// Single values (glow) cost one power instead of three.
float encodeSrgb(float linear) {
    float clamped = clamp(linear, 0.0, 1.0);
    return clamped < 0.0031308 ? 12.92 * clamped : 1.055 * pow(clamped, 1.0 / 2.4) - 0.055;
}

float decodeSrgb(float encoded) {
    return encoded < 0.04045 ? encoded / 12.92 : pow((encoded + 0.055) / 1.055, 2.4);
}

// What the screen shows for linear light.
vec3 displayColor(vec3 radiance) {
    return encodeSrgb(toneMap(radiance * exposure));
}
