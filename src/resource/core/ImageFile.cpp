/*
 * Decodes PNG and JPEG images from files or memory into 8-bit pixels, and reads their sizes
 * without decoding. The file functions pass the data-file check first, then look at the signature
 * to pick the decoder; the memory functions start at the signature. A PNG goes through header
 * inspection, size check and decoding, in that order. Errors travel back as text in error together
 * with a result value, and image is assigned only after its decoder has succeeded.
 */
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
    // Any other format is reported to the caller, which stops before it reads or decodes anything.
    default:
        return false;
    }
}

// LodePNG's code for a file it cannot open, so that a missing image reads as it always has.
constexpr unsigned kFileNotReadable = 78;

// A file that is not there reads as it always has; one refused by the data-file rule keeps the refusal as its error.
EImageFileResult unreadable(EDataFileCheck check, std::string& error) {
    if (check == EDataFileCheck::Refused) {
        return EImageFileResult::Refused;
    }
    error = lodepng_error_text(kFileNotReadable);
    return EImageFileResult::DecodeFailed;
}

// The format is told by the file's first bytes, so that a JPEG named .png (or the other way round) still loads.
// Only called for a file that passed the data-file check, so the open cannot block on a FIFO or a device.
bool startsLikeJpeg(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    unsigned char signature[3] = {};
    // A file shorter than three bytes ends the read early; gcount then passes on only the bytes
    // that were really there.
    stream.read(reinterpret_cast<char*>(signature), sizeof(signature));
    return hasJpegSignature(signature, static_cast<std::size_t>(stream.gcount()));
}

EImageFileResult decodeJpegFile(const std::string& file, EColorFormat colorFormat, SImageData& image,
                                std::string& error) {
    std::string content;
    // The file is opened anew here, so it goes through the data-file rule again and may still fail
    // although the earlier check passed.
    const EDataFileCheck read = readDataFile(file, EDataFileKind::Image, content, error);
    if (read != EDataFileCheck::Readable) {
        return unreadable(read, error);
    }
    return decodeImageBytes(file, std::vector<unsigned char>(content.begin(), content.end()), colorFormat, image,
                            error);
}

// The size in the header is checked before anything is allocated for the pixels.
EImageFileResult decodePngBytes(const std::string& name, const std::vector<unsigned char>& png,
                                LodePNGColorType colorType, EColorFormat colorFormat, SImageData& image,
                                std::string& error) {
    unsigned width = 0;
    unsigned height = 0;
    // The state serves the header inspection only. It is cleaned up before the result is looked
    // at, so that the early return below does not leak it.
    LodePNGState state;
    lodepng_state_init(&state);
    const unsigned inspected = lodepng_inspect(&width, &height, &state, png.data(), png.size());
    lodepng_state_cleanup(&state);
    if (inspected != 0) {
        error = lodepng_error_text(inspected);
        return EImageFileResult::DecodeFailed;
    }
    // This has to stand between inspection and decoding: a small file can declare a huge image,
    // and 60000 x 60000 pixels in RGBA would take 14.4 GB.
    if (!checkImageSize(name, width, height, maxTextureSize(), error)) {
        return EImageFileResult::Refused;
    }
    std::vector<std::uint8_t> pixels;
    // The 8 is the bit depth per channel, whatever the file itself uses, so a 4 x 2 image in RGB
    // gives 4 * 2 * 3 = 24 bytes.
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
    // Checked ahead of the signature, so an unknown format gets the same answer for a PNG and a
    // JPEG. The JPEG branch needs only the check, not colorType.
    if (!toLodePngColorType(colorFormat, colorType)) {
        return EImageFileResult::UnknownColorFormat;
    }
    if (!hasJpegSignature(bytes.data(), bytes.size())) {
        return decodePngBytes(name, bytes, colorType, colorFormat, image, error);
    }
    std::vector<std::uint8_t> pixels;
    unsigned width = 0;
    unsigned height = 0;
    // The decoder receives the enum's numeric value, so renumbering EColorFormat would change what
    // is asked of it.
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
    // Must come before startsLikeJpeg, which opens the file with a plain stream and has no check
    // of its own.
    const EDataFileCheck check = checkDataFile(file, EDataFileKind::Image, error);
    if (check != EDataFileCheck::Readable) {
        return unreadable(check, error);
    }
    if (startsLikeJpeg(file)) {
        return decodeJpegFile(file, colorFormat, image, error);
    }
    std::vector<unsigned char> png;
    const EDataFileCheck read = readPngPixelChunks(file, png, error);
    if (read != EDataFileCheck::Readable) {
        return unreadable(read, error);
    }
    return decodePngBytes(file, png, colorType, colorFormat, image, error);
}

bool readImageSize(const std::string& name, const std::vector<unsigned char>& bytes, std::uint32_t& width,
                   std::uint32_t& height, std::string& error) {
    // The header's values stay in locals until the limits are checked, so width and height are
    // untouched whenever this returns false.
    unsigned headerWidth = 0;
    unsigned headerHeight = 0;
    if (hasJpegSignature(bytes.data(), bytes.size())) {
        if (!readJpegSize(name, bytes, headerWidth, headerHeight, error)) {
            return false;
        }
    } else {
        LodePNGState state;
        lodepng_state_init(&state);
        const unsigned inspected = lodepng_inspect(&headerWidth, &headerHeight, &state, bytes.data(), bytes.size());
        lodepng_state_cleanup(&state);
        if (inspected != 0) {
            error = lodepng_error_text(inspected);
            return false;
        }
    }
    if (!checkImageSize(name, headerWidth, headerHeight, maxTextureSize(), error)) {
        return false;
    }
    width = headerWidth;
    height = headerHeight;
    return true;
}

bool readImageFileSize(const std::string& file, std::uint32_t& width, std::uint32_t& height, std::string& error) {
    std::string content;
    const EDataFileCheck read = readDataFile(file, EDataFileKind::Image, content, error);
    if (read != EDataFileCheck::Readable) {
        // Called only for its effect on error: it fills in the text for a file that cannot be read
        // and leaves the text of a refusal alone. The result value has no use here.
        unreadable(read, error);
        return false;
    }
    // The whole file is in memory at this point, but only its header is interpreted; no pixels are
    // decoded.
    return readImageSize(file, std::vector<unsigned char>(content.begin(), content.end()), width, height, error);
}
