/*
 * Stores pixels as interleaved floats in one flat vector and turns them into an 8-bit PNG. Pixel
 * access goes through offset(), which maps positions outside the image back into it, while
 * writePng() walks the vector directly.
 */
#include "Image.h"

#include <lodepng.h>

#include <algorithm>
#include <cmath>

Image::Image(int width, int height, int channels)
    : width(width), height(height), channels(channels),
      values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels)) {}

std::size_t Image::offset(int x, int y, int channel) const {
    // In C++ -1 % 256 is -1, so the width is added and the remainder taken again: -1 becomes 255.
    const int wrappedX = ((x % width) + width) % width;
    const int wrappedY = ((y % height) + height) % height;
    return (static_cast<std::size_t>(wrappedY) * static_cast<std::size_t>(width) + static_cast<std::size_t>(wrappedX)) *
               static_cast<std::size_t>(channels) +
           static_cast<std::size_t>(channel);
}

float& Image::at(int x, int y, int channel) {
    return values[offset(x, y, channel)];
}

float Image::at(int x, int y, int channel) const {
    return values[offset(x, y, channel)];
}

void Image::set(int x, int y, float red, float green, float blue) {
    at(x, y, 0) = red;
    at(x, y, 1) = green;
    at(x, y, 2) = blue;
}

bool Image::writePng(const std::string& path) const {
    std::vector<unsigned char> bytes(values.size());
    std::transform(values.begin(), values.end(), bytes.begin(), [](float value) {
        // Values are clamped here, not when stored: 1.04 becomes 255, and 0.5 rounds to 128.
        return static_cast<unsigned char>(std::lround(255.0f * std::clamp(value, 0.0f, 1.0f)));
    });
    const LodePNGColorType colorType = channels == 1 ? LCT_GREY : LCT_RGB;
    // lodepng returns 0 on success.
    return lodepng::encode(path, bytes, static_cast<unsigned>(width), static_cast<unsigned>(height), colorType, 8) == 0;
}
