#include "resource/core/ImageFile.h"

#include "io/PngFile.h"

#include <lodepng.h>

namespace {

bool toLodePngColorType(EColorFormat colorFormat, LodePNGColorType& colorType) {
    switch (colorFormat) {
    case EColorFormat::R:
        colorType = LCT_GREY;
        return true;
    case EColorFormat::RGB:
        colorType = LCT_RGB;
        return true;
    case EColorFormat::RGBA:
        colorType = LCT_RGBA;
        return true;
    default:
        return false;
    }
}

} // namespace

EImageFileResult decodeImageFile(const std::string& file, EColorFormat colorFormat, SImageData& image,
                                 std::string& error) {
    LodePNGColorType colorType = LCT_RGBA;
    if (!toLodePngColorType(colorFormat, colorType)) {
        return EImageFileResult::UnknownColorFormat;
    }
    std::vector<std::uint8_t> pixels;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> png;
    unsigned code = loadPngPixelChunks(file, png);
    if (code == 0) {
        code = lodepng::decode(pixels, width, height, png, colorType, 8);
    }
    if (code != 0) {
        error = lodepng_error_text(code);
        return EImageFileResult::DecodeFailed;
    }
    image = SImageData{std::move(pixels), width, height, colorFormat};
    return EImageFileResult::Decoded;
}
