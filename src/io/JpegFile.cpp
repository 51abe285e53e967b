#include "io/JpegFile.h"

#include "io/DataFile.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include <climits>
#include <memory>

namespace {

struct SStbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

} // namespace

bool hasJpegSignature(const unsigned char* bytes, std::size_t size) {
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool decodeJpeg(const std::string& name, const std::vector<unsigned char>& jpeg, int channels,
                std::vector<std::uint8_t>& pixels, unsigned& width, unsigned& height, std::string& error) {
    if (jpeg.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "The image file " + name + " is too large to decode.";
        return false;
    }
    const int size = static_cast<int>(jpeg.size());
    int headerWidth = 0;
    int headerHeight = 0;
    int fileChannels = 0;
    if (stbi_info_from_memory(jpeg.data(), size, &headerWidth, &headerHeight, &fileChannels) == 0) {
        error = "The image file " + name + " has no readable JPEG header: " + stbi_failure_reason() + ".";
        return false;
    }
    if (!checkImageSize(name, static_cast<std::uint64_t>(headerWidth), static_cast<std::uint64_t>(headerHeight),
                        kGuaranteedTextureSize, error)) {
        return false;
    }
    int decodedWidth = 0;
    int decodedHeight = 0;
    const std::unique_ptr<stbi_uc, SStbFree> decoded(
        stbi_load_from_memory(jpeg.data(), size, &decodedWidth, &decodedHeight, &fileChannels, channels));
    if (!decoded) {
        error = "The image file " + name + " could not be decoded as JPEG: " + stbi_failure_reason() + ".";
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(decodedWidth) * static_cast<std::size_t>(decodedHeight) *
                              static_cast<std::size_t>(channels);
    pixels.assign(decoded.get(), decoded.get() + count);
    width = static_cast<unsigned>(decodedWidth);
    height = static_cast<unsigned>(decodedHeight);
    return true;
}
