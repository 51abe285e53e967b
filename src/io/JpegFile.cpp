/*
 * Recognises, measures and decodes JPEG data held in memory, using TurboJPEG. decodeJpeg and
 * readJpegSize each create their own decompressor and share readHeader; decodeJpeg then passes the
 * size through checkImageSize before it allocates pixels. The side limit comes from
 * maxTextureSize, so it should be set before decoding starts.
 */
#include "io/JpegFile.h"

#include "io/DataFile.h"

#include <turbojpeg.h>

#include <climits>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

using DecompressorHandle = std::unique_ptr<std::remove_pointer_t<tjhandle>, int (*)(tjhandle)>;

// Grey, RGB and RGBA are the only layouts offered; for another count, 2 included, format stays as
// it was.
bool toPixelFormat(int channels, TJPF& format) {
    switch (channels) {
    case 1:
        format = TJPF_GRAY;
        return true;
    case 3:
        format = TJPF_RGB;
        return true;
    case 4:
        format = TJPF_RGBA;
        return true;
    default:
        return false;
    }
}

// The image size its header states; false, with the decoder's reason, when the header cannot be read.
bool readHeader(tjhandle decompressor, const std::string& name, const std::vector<unsigned char>& jpeg, int& width,
                int& height, std::string& error) {
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decompressor, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height,
                            &subsampling, &colorspace) != 0 ||
        width < 0 || height < 0) {
        // The reason is kept by the decompressor, so it has to be fetched while the handle is
        // still alive.
        error = "The image file " + name + " has no readable JPEG header: " + tjGetErrorStr2(decompressor) + ".";
        return false;
    }
    return true;
}

} // namespace

// The size is tested first, so that fewer than three bytes, or none, are never indexed.
bool hasJpegSignature(const unsigned char* bytes, std::size_t size) {
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool decodeJpeg(const std::string& name, const std::vector<unsigned char>& jpeg, int channels,
                std::vector<std::uint8_t>& pixels, unsigned& width, unsigned& height, std::string& error) {
    TJPF format = TJPF_RGB;
    // TurboJPEG takes the length as unsigned long, which is narrower than size_t on some
    // platforms; a longer input would be cut by the cast.
    if (!toPixelFormat(channels, format) || jpeg.size() > static_cast<std::size_t>(ULONG_MAX)) {
        error = "The image file " + name + " cannot be decoded in that layout.";
        return false;
    }
    // The handle is destroyed on every return below. When tjInitDecompress gives null, unique_ptr
    // does not call tjDestroy.
    const DecompressorHandle decompressor(tjInitDecompress(), tjDestroy);
    if (!decompressor) {
        error = "The image file " + name + " could not be decoded: no JPEG decoder.";
        return false;
    }
    int headerWidth = 0;
    int headerHeight = 0;
    if (!readHeader(decompressor.get(), name, jpeg, headerWidth, headerHeight, error)) {
        return false;
    }
    const auto size = static_cast<unsigned long>(jpeg.size());
    if (!checkImageSize(name, static_cast<std::uint64_t>(headerWidth), static_cast<std::uint64_t>(headerHeight),
                        maxTextureSize(), error)) {
        return false;
    }
    // Rows are packed without padding, as the pitch of 0 in the call below asks, so the buffer is
    // exactly width x height x channels: 640x480 with 3 channels takes 921600 bytes.
    std::vector<std::uint8_t> decoded(static_cast<std::size_t>(headerWidth) * static_cast<std::size_t>(headerHeight) *
                                      static_cast<std::size_t>(channels));
    // A warning (such as data that ends early) still leaves a whole image; only errors fail the decoding.
    if (tjDecompress2(decompressor.get(), jpeg.data(), size, decoded.data(), headerWidth, 0, headerHeight, format, 0) !=
            0 &&
        tjGetErrorCode(decompressor.get()) == TJERR_FATAL) {
        error = "The image file " + name + " could not be decoded as JPEG: " + tjGetErrorStr2(decompressor.get()) + ".";
        return false;
    }
    pixels = std::move(decoded);
    width = static_cast<unsigned>(headerWidth);
    height = static_cast<unsigned>(headerHeight);
    return true;
}

// Unlike decodeJpeg, this does not compare the size with the image limits; a caller that goes on
// to use the size must do so. readHeader has turned away negative sizes, so the casts to unsigned
// keep the value.
bool readJpegSize(const std::string& name, const std::vector<unsigned char>& jpeg, unsigned& width, unsigned& height,
                  std::string& error) {
    const DecompressorHandle decompressor(tjInitDecompress(), tjDestroy);
    if (!decompressor || jpeg.size() > static_cast<std::size_t>(ULONG_MAX)) {
        error = "The image file " + name + " could not be decoded: no JPEG decoder.";
        return false;
    }
    int headerWidth = 0;
    int headerHeight = 0;
    if (!readHeader(decompressor.get(), name, jpeg, headerWidth, headerHeight, error)) {
        return false;
    }
    width = static_cast<unsigned>(headerWidth);
    height = static_cast<unsigned>(headerHeight);
    return true;
}
