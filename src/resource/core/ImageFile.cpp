#include "resource/core/ImageFile.h"

#include "io/DataFile.h"
#include "io/JpegFile.h"
#include "io/PngFile.h"

#include <lodepng.h>

#include <fstream>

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

// The format is told by the file's first bytes, so that a JPEG named .png (or the other way round) still loads.
bool startsLikeJpeg(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    unsigned char signature[3] = {};
    stream.read(reinterpret_cast<char*>(signature), sizeof(signature));
    return hasJpegSignature(signature, static_cast<std::size_t>(stream.gcount()));
}

EImageFileResult decodeJpegFile(const std::string& file, EColorFormat colorFormat, SImageData& image,
                                std::string& error) {
    std::string content;
    switch (readDataFile(file, EDataFileKind::Image, content, error)) {
    case EDataFileCheck::Readable:
        return decodeImageBytes(file, std::vector<unsigned char>(content.begin(), content.end()), colorFormat, image,
                                error);
    case EDataFileCheck::Missing:
        error = "The image file " + file + " could not be read.";
        break;
    case EDataFileCheck::Refused:
        break;
    }
    return EImageFileResult::DecodeFailed;
}

EImageFileResult decodePngBytes(const std::string& name, const std::vector<unsigned char>& png,
                                LodePNGColorType colorType, EColorFormat colorFormat, SImageData& image,
                                std::string& error) {
    unsigned width = 0;
    unsigned height = 0;
    LodePNGState state;
    lodepng_state_init(&state);
    const unsigned inspected = lodepng_inspect(&width, &height, &state, png.data(), png.size());
    lodepng_state_cleanup(&state);
    if (inspected != 0) {
        error = lodepng_error_text(inspected);
        return EImageFileResult::DecodeFailed;
    }
    if (!checkImageSize(name, width, height, kGuaranteedTextureSize, error)) {
        return EImageFileResult::DecodeFailed;
    }
    std::vector<std::uint8_t> pixels;
    const unsigned code = lodepng::decode(pixels, width, height, png, colorType, 8);
    if (code != 0) {
        error = lodepng_error_text(code);
        return EImageFileResult::DecodeFailed;
    }
    image = SImageData{std::move(pixels), width, height, colorFormat};
    return EImageFileResult::Decoded;
}

} // namespace

EImageFileResult decodeImageBytes(const std::string& name, const std::vector<unsigned char>& bytes,
                                  EColorFormat colorFormat, SImageData& image, std::string& error) {
    LodePNGColorType colorType = LCT_RGBA;
    if (!toLodePngColorType(colorFormat, colorType)) {
        return EImageFileResult::UnknownColorFormat;
    }
    if (!hasJpegSignature(bytes.data(), bytes.size())) {
        return decodePngBytes(name, bytes, colorType, colorFormat, image, error);
    }
    std::vector<std::uint8_t> pixels;
    unsigned width = 0;
    unsigned height = 0;
    if (!decodeJpeg(name, bytes, static_cast<int>(colorFormat), pixels, width, height, error)) {
        return EImageFileResult::DecodeFailed;
    }
    image = SImageData{std::move(pixels), width, height, colorFormat};
    return EImageFileResult::Decoded;
}

EImageFileResult decodeImageFile(const std::string& file, EColorFormat colorFormat, SImageData& image,
                                 std::string& error) {
    LodePNGColorType colorType = LCT_RGBA;
    if (!toLodePngColorType(colorFormat, colorType)) {
        return EImageFileResult::UnknownColorFormat;
    }
    if (startsLikeJpeg(file)) {
        return decodeJpegFile(file, colorFormat, image, error);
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
