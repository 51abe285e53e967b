#pragma once

#include <lodepng.h>

#include <cstdint>
#include <string>
#include <vector>

namespace resource_testing {

// Writes an 8-bit RGB PNG of the given pixels; an empty pixel list gives a 1x1 black image.
inline bool writeRgbPng(const std::string& file, std::vector<std::uint8_t> pixels = {}, unsigned width = 1,
                        unsigned height = 1) {
    if (pixels.empty()) {
        pixels.assign(static_cast<std::size_t>(width) * height * 3, 0);
    }
    return lodepng::encode(file, pixels, width, height, LCT_RGB, 8) == 0;
}

} // namespace resource_testing
