#pragma once

#include "base/ResourceTypes.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

// How the texels of an internal format are passed to GL.
struct SPixelLayout {
    GLenum format;
    std::uint32_t bytesPerTexel;
    // One byte per channel: the formats of images, whose mipmap levels are made from their texels.
    bool byteChannels = false;
};

// How the bytes of an image are read: as values (normal, specular and alpha maps) or as sRGB-encoded colours, which
// the GPU decodes to linear light when it samples them (diffuse and glow maps).
enum class ETextureColorSpace { Linear, Srgb };

// The layout of an internal format that textures are made with; false for another.
bool pixelLayout(GLenum internalFormat, SPixelLayout& layout);
// The internal format that stores an image's channels in the colour space; false for an unknown format.
bool internalFormatOf(EColorFormat colorFormat, ETextureColorSpace colorSpace, GLenum& internalFormat);
std::vector<std::uint8_t> greyToRgb(const std::vector<std::uint8_t>& grey);
// The channels that hold sRGB-encoded colour: three in an sRGB format, none in another.
std::uint32_t srgbChannelCount(GLenum internalFormat);
bool isFloatFormat(GLenum internalFormat);
