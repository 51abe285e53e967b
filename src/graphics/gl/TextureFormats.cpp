/*
 * Tells how texture formats are stored and uploaded. internalFormatOf picks the internal format
 * for an image, and pixelLayout gives the client format and texel size that go with it. Grey
 * pixels headed for GL_SRGB8 have to pass through greyToRgb first, because that layout expects
 * three bytes per texel.
 */
#include "graphics/gl/TextureFormats.h"

bool pixelLayout(GLenum internalFormat, SPixelLayout& layout) {
    switch (internalFormat) {
    case GL_RGB:
    case GL_RGB8:
    case GL_SRGB8:
        layout = {GL_RGB, 3, true};
        return true;
    case GL_RGBA:
    case GL_RGBA8:
    case GL_SRGB8_ALPHA8:
        layout = {GL_RGBA, 4, true};
        return true;
    case GL_DEPTH_COMPONENT24:
        // Leaving out the third value keeps byteChannels false, as for the float formats below.
        layout = {GL_DEPTH_COMPONENT, 3};
        return true;
    case GL_DEPTH_COMPONENT16:
        layout = {GL_DEPTH_COMPONENT, 2};
        return true;
    case GL_R8:
        layout = {GL_RED, 1, true};
        return true;
    case GL_RG8:
        layout = {GL_RG, 2, true};
        return true;
    case GL_RGBA16F:
        // Four channels of two bytes each make 8; GL_RGB16F has three such channels and makes 6.
        layout = {GL_RGBA, 8};
        return true;
    case GL_RGB16F:
        layout = {GL_RGB, 6};
        return true;
    case GL_R32F:
        layout = {GL_RED, 4};
        return true;
    case GL_R16F:
        layout = {GL_RED, 2};
        return true;
    default:
        // The caller's layout is left unchanged.
        return false;
    }
}

bool internalFormatOf(EColorFormat colorFormat, ETextureColorSpace colorSpace, GLenum& internalFormat) {
    const bool srgb = colorSpace == ETextureColorSpace::Srgb;
    switch (colorFormat) {
    case EColorFormat::R:
        internalFormat = srgb ? GL_SRGB8 : GL_R8;
        return true;
    case EColorFormat::RGB:
        internalFormat = srgb ? GL_SRGB8 : GL_RGB8;
        return true;
    case EColorFormat::RGBA:
        internalFormat = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
        return true;
    default:
        return false;
    }
}

// Repeats each byte three times: {10, 200} becomes {10, 10, 10, 200, 200, 200}, and empty input
// gives an empty result.
std::vector<std::uint8_t> greyToRgb(const std::vector<std::uint8_t>& grey) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(grey.size() * 3);
    for (const std::uint8_t value : grey) {
        rgb.insert(rgb.end(), {value, value, value});
    }
    return rgb;
}

std::uint32_t srgbChannelCount(GLenum internalFormat) {
    // Alpha is not counted, since GL keeps it linear even in GL_SRGB8_ALPHA8.
    return internalFormat == GL_SRGB8 || internalFormat == GL_SRGB8_ALPHA8 ? 3 : 0;
}

bool isFloatFormat(GLenum internalFormat) {
    return internalFormat == GL_R32F || internalFormat == GL_R16F || internalFormat == GL_RGBA16F ||
           internalFormat == GL_RGB16F;
}
