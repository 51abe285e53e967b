/*
 * Walks the front of a binary glTF file by fixed offsets: a 12-byte header with magic, version and
 * total length, then an 8-byte chunk header with length and type, then the JSON text from byte 20.
 * Each length is compared with the one that encloses it before it is used, and the JSON is copied
 * out only once the chunk after it has been checked too.
 */
#include "io/model/GlbContainer.h"

#include <cstdint>

namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::uint32_t kJsonChunkType = 0x4E4F534A; // "JSON"

// Reads four bytes, lowest first, whatever the machine's own byte order: 02 00 00 00 gives 2. The
// caller must make sure that offset + 4 lies within the bytes.
std::uint32_t readUint32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended
        // and set all the higher bits.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

// The chunk after the JSON one, if any, is the parser's binary buffer: its header and data must lie within the
// container. The parser's own check leaves out the chunk header and so lets the data run 8 bytes past the end.
bool checkBinChunk(const std::string& prefix, const std::string& glb, std::size_t start, std::size_t length,
                   std::string& error) {
    if (start >= length) {
        return true;
    }
    if (length - start < kChunkHeaderSize) {
        error = prefix + "has " + std::to_string(length - start) +
                " bytes after its JSON chunk, too few for a chunk header.";
        return false;
    }
    const std::uint64_t binLength = readUint32(glb, start);
    // Summed in 64 bits, so that a declared length near 4 GB cannot wrap to a small end. A chunk
    // header at 100 with 50 bytes of data ends at 158.
    const std::uint64_t end = start + kChunkHeaderSize + binLength;
    if (end > length) {
        error = prefix + "has a BIN chunk of " + std::to_string(binLength) + " bytes that ends at byte " +
                std::to_string(end) + ", past the end of the file at byte " + std::to_string(length) + ".";
        return false;
    }
    return true;
}

} // namespace

bool hasGlbMagic(const std::string& bytes) {
    // Fewer than four bytes compare as unequal, so short or empty input gives false.
    return bytes.compare(0, 4, "glTF") == 0;
}

bool readGlbJson(const std::string& file, const std::string& glb, std::string& json, std::string& error) {
    const std::string prefix = "The model file " + file + " ";
    // The 20 bytes asked for cover both headers, so the fixed-offset reads below stay within the
    // string.
    if (glb.size() < kHeaderSize + kChunkHeaderSize || !hasGlbMagic(glb)) {
        error = prefix + "is too short for a binary glTF header.";
        return false;
    }
    const std::uint32_t version = readUint32(glb, 4);
    if (version != 2) {
        error = prefix + "is binary glTF version " + std::to_string(version) + "; only glTF 2.0 is read.";
        return false;
    }
    const std::uint32_t length = readUint32(glb, 8);
    // Bytes after the declared length are accepted; from here on the declared length, not the
    // file's size, is the limit.
    if (length > glb.size()) {
        error = prefix + "is shorter (" + std::to_string(glb.size()) + " bytes) than its header says (" +
                std::to_string(length) + " bytes).";
        return false;
    }
    const std::uint32_t jsonLength = readUint32(glb, kHeaderSize);
    if (readUint32(glb, kHeaderSize + 4) != kJsonChunkType) {
        error = prefix + "does not start with a JSON chunk.";
        return false;
    }
    if (jsonLength > length - kHeaderSize - kChunkHeaderSize) {
        error = prefix + "has a JSON chunk that runs past the end of the file.";
        return false;
    }
    if (!checkBinChunk(prefix, glb, kHeaderSize + kChunkHeaderSize + jsonLength, length, error)) {
        return false;
    }
    json = glb.substr(kHeaderSize + kChunkHeaderSize, jsonLength);
    return true;
}
