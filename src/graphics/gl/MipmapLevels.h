#pragma once

#include <cstdint>
#include <vector>

// One level of a mipmap chain: rows of texels of 8-bit channels, packed without gaps.
struct SMipmapLevel {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> texels;
};

// The level below an image of 8-bit channels, half as wide and half as high (at least one texel each): every texel
// averages the block of up to 2 x 2 texels it covers. The first srgbChannels channels hold sRGB-encoded colour and
// are averaged as linear light, so that a level is as bright as the one above it; further channels (alpha, or
// values such as normals and masks) are averaged as they are.
SMipmapLevel nextMipmapLevel(const std::uint8_t* texels, std::uint32_t width, std::uint32_t height,
                             std::uint32_t channels, std::uint32_t srgbChannels);
