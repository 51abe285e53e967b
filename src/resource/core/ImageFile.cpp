#include "resource/core/ImageFile.h"

#include "io/DataFile.h"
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

// LodePNG's code for a file it cannot open, so that a missing image reads as it always has.
constexpr unsigned kFileNotReadable = 78;

// The size in the header, checked before anything is allocated for the pixels. A header too broken to tell is left
// to the decoder, which reports it.
bool headerSizeAllowed(const std::string& file, const std::vector<unsigned char>& png, std::string& refusal) {
    unsigned width = 0;
    unsigned height = 0;
    lodepng::State state;
    if (lodepng_inspect(&width, &height, &state, png.data(), png.size()) != 0) {
        return true;
    }
    return checkImageSize(file, width, height, maxTextureSize(), refusal);
}

} // namespace

EImageFileResult decodeImageFile(const std::string& file, EColorFormat colorFormat, SImageData& image,
                                 std::string& error) {
    LodePNGColorType colorType = LCT_RGBA;
    if (!toLodePngColorType(colorFormat, colorType)) {
        return EImageFileResult::UnknownColorFormat;
    }
    std::vector<unsigned char> png;
    switch (readPngPixelChunks(file, png, error)) {
    case EDataFileCheck::Readable:
        break;
    case EDataFileCheck::Missing:
        error = lodepng_error_text(kFileNotReadable);
        return EImageFileResult::DecodeFailed;
    case EDataFileCheck::Refused:
        return EImageFileResult::Refused;
    }
    if (!headerSizeAllowed(file, png, error)) {
        return EImageFileResult::Refused;
    }
    std::vector<std::uint8_t> pixels;
    unsigned width = 0;
    unsigned height = 0;
    const unsigned code = lodepng::decode(pixels, width, height, png, colorType, 8);
    if (code != 0) {
        error = lodepng_error_text(code);
        return EImageFileResult::DecodeFailed;
    }
    image = SImageData{std::move(pixels), width, height, colorFormat};
    return EImageFileResult::Decoded;
}
