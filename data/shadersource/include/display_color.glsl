// Light is added up in linear space; an image for the screen is tone-mapped and then sRGB-encoded. Both renderers
// use these functions, so that they show the same light equally bright.

// Reinhard's operator at exposure 1, applied to the brightest channel, with the colour scaled alike: no channel
// reaches 1, so a bright coloured light keeps its hue and saturation instead of clipping towards yellow or white.
vec3 toneMap(vec3 radiance) {
    float peak = max(max(radiance.r, radiance.g), radiance.b);
    return max(radiance, 0.0) / (1.0 + max(peak, 0.0));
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
    return encodeSrgb(toneMap(radiance));
}
