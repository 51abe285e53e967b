/*
 * Filters a PNG held in memory: once readDataFile has loaded the file, the signature is copied and
 * a loop steps from chunk to chunk by each stored length, copying those that decide pixels. The
 * tail that forms no whole chunk is copied unchanged. No CRC is checked here.
 */
#include "io/PngFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kLengthSize = 4;
constexpr std::size_t kTypeSize = 4;
constexpr std::size_t kCrcSize = 4;
constexpr std::array<const char*, 5> kPixelChunkTypes = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};

// Chunk lengths are stored big-endian.
std::size_t chunkDataLength(const std::string& file, std::size_t chunk) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < kLengthSize; ++i) {
        length = length << 8 | static_cast<unsigned char>(file[chunk + i]);
    }
    return length;
}

bool decidesPixels(const std::string& file, std::size_t chunk) {
    const char* type = &file[chunk + kLengthSize];
    return std::any_of(kPixelChunkTypes.begin(), kPixelChunkTypes.end(),
                       [type](const char* pixelType) { return std::memcmp(type, pixelType, kTypeSize) == 0; });
}

void append(Bytes& png, const std::string& file, std::size_t from, std::size_t to) {
    png.insert(png.end(), file.begin() + static_cast<std::ptrdiff_t>(from),
               file.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

EDataFileCheck readPngPixelChunks(const std::string& path, Bytes& png, std::string& refusal) {
    std::string file;
    const EDataFileCheck check = readDataFile(path, EDataFileKind::Image, file, refusal);
    if (check != EDataFileCheck::Readable) {
        return check;
    }
    // Emptied only after a successful read, so a caller's bytes survive Missing and Refused.
    png.clear();
    std::size_t chunk = std::min(kSignatureSize, file.size());
    append(png, file, 0, chunk);
    // chunk never passes file.size(), so the subtraction cannot wrap. The smallest chunk, one
    // without data, takes 12 bytes.
    while (file.size() - chunk >= kLengthSize + kTypeSize + kCrcSize) {
        // An IHDR chunk with 13 data bytes takes 4 + 4 + 13 + 4 = 25 bytes.
        const std::size_t chunkSize = kLengthSize + kTypeSize + chunkDataLength(file, chunk) + kCrcSize;
        if (chunkSize > file.size() - chunk) {
            break;
        }
        if (decidesPixels(file, chunk)) {
            append(png, file, chunk, chunk + chunkSize);
        }
        chunk += chunkSize;
    }
    append(png, file, chunk, file.size());
    return EDataFileCheck::Readable;
}
