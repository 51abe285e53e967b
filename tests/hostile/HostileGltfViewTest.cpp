// glTF and GLB files whose views, chunks and buffers claim more bytes than they hold: each must be refused, naming
// the model, the part and the sizes, before a byte past what the file holds is read.
#include "io/model/CGltfReader.h"
#include "io/model/GltfFixture.h"
#include "io/model/ModelFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using model_testing::bytesOf;
using model_testing::gltfWithBuffer;
using testing_support::ScopedTempDir;

namespace {

// One triangle's positions, then the bytes of an image (never decoded here, so any bytes do).
const std::string kPositions = bytesOf(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
const std::size_t kImageBytes = 64;
const std::string kBuffer = kPositions + std::string(kImageBytes, '\x5a');

// A textured triangle whose image lies in buffer view 1, at imageOffset with imageLength bytes.
std::string texturedMembers(std::uint64_t imageOffset, std::uint64_t imageLength) {
    return R"("bufferViews": [{"buffer": 0, "byteLength": 36},
                              {"buffer": 0, "byteOffset": )" +
           std::to_string(imageOffset) + R"(, "byteLength": )" + std::to_string(imageLength) + R"(}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "images": [{"bufferView": 1, "mimeType": "image/png"}],
        "textures": [{"source": 0}],
        "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
        "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0)";
}

std::string littleEndian32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return bytes;
}

std::string padded(std::string bytes, char padding) {
    while (bytes.size() % 4 != 0) {
        bytes.push_back(padding);
    }
    return bytes;
}

// A binary glTF of the JSON and BIN chunks; binLengthExtra is added to the BIN chunk's stated length only.
std::string glb(const std::string& json, const std::string& bin, std::uint32_t binLengthExtra = 0) {
    const std::string jsonChunk = padded(json, ' ');
    const std::string binChunk = padded(bin, '\0');
    const std::string chunks = littleEndian32(static_cast<std::uint32_t>(jsonChunk.size())) + "JSON" + jsonChunk +
                               littleEndian32(static_cast<std::uint32_t>(binChunk.size()) + binLengthExtra) +
                               std::string("BIN\0", 4) + binChunk;
    return "glTF" + littleEndian32(2) + littleEndian32(static_cast<std::uint32_t>(12 + chunks.size())) + chunks;
}

std::string glbJson(std::uint64_t bufferLength, const std::string& members) {
    return R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": )" + std::to_string(bufferLength) + "}], " +
           members + "}";
}

struct SViewCase {
    const char* name;
    std::uint64_t imageOffset;
    std::uint64_t imageLength;
    const char* reason;
};

// Past the end by a little (read past the buffer), by 100 MB and from an offset of 1e9 (both ended the program).
const SViewCase kViewCases[] = {
    {"4000 bytes past", 36, kImageBytes + 4000,
     "image 0 runs past the end of buffer 0: its buffer view 1 takes 4064 bytes from offset 36, and the buffer "
     "holds 100 bytes"},
    {"100 MB past", 36, kImageBytes + 100ull * 1024 * 1024,
     "image 0 runs past the end of buffer 0: its buffer view 1 takes 104857664 bytes from offset 36, and the buffer "
     "holds 100 bytes"},
    {"offset 1e9", 1000000000, kImageBytes,
     "image 0 runs past the end of buffer 0: its buffer view 1 takes 64 bytes from offset 1000000000, and the "
     "buffer holds 100 bytes"},
};

class HostileGltfViewTest : public ::testing::Test {
protected:
    ScopedTempDir dir;
    SModelData model;
    std::string error;
};

TEST_F(HostileGltfViewTest, ImageViewsPastTheirBufferAreRefusedInGltfAndGlb) {
    for (const SViewCase& viewCase : kViewCases) {
        SCOPED_TRACE(viewCase.name);
        const std::string members = texturedMembers(viewCase.imageOffset, viewCase.imageLength);
        const struct {
            const char* file;
            std::string bytes;
        } files[] = {{"view.gltf", gltfWithBuffer(kBuffer, members)},
                     {"view.glb", glb(glbJson(kBuffer.size(), members), kBuffer)}};
        for (const auto& file : files) {
            SCOPED_TRACE(file.file);
            dir.writeFile(file.file, file.bytes);
            model = SModelData{};

            EXPECT_FALSE(readModelFile(file.file, model, error));

            EXPECT_EQ(error,
                      "The model file " + std::string(file.file) + " could not be read: " + viewCase.reason + ".");
        }
    }
}

TEST_F(HostileGltfViewTest, ImageViewThatEndsAtItsBufferEndKeepsExactlyItsBytes) {
    dir.writeFile("fits.glb", glb(glbJson(kBuffer.size(), texturedMembers(36, kImageBytes)), kBuffer));

    ASSERT_TRUE(readModelFile("fits.glb", model, error)) << error;

    ASSERT_EQ(model.images.size(), 1u);
    EXPECT_EQ(model.images[0].embedded, std::vector<unsigned char>(kImageBytes, 0x5a));
}

// The glTF library's own check of the BIN chunk leaves out its 8-byte header, so a chunk may claim up to 8 bytes
// that the file does not hold. The bytes are handed over exactly, with nothing after them, so that a read past the
// end leaves the allocation.
TEST_F(HostileGltfViewTest, BinChunkClaimingBytesPastTheFileIsRefused) {
    for (const std::uint32_t extra : {4u, 8u}) {
        SCOPED_TRACE(extra);
        const std::uint64_t claimed = kBuffer.size() + extra;
        const std::string bytes = glb(glbJson(claimed, texturedMembers(36, claimed - 36)), kBuffer, extra);
        const std::string exact(bytes.begin(), bytes.end());

        EXPECT_FALSE(CGltfReader().readBytes("claims.glb", exact, model, error));

        const std::size_t binStart = bytes.size() - kBuffer.size() - 8;
        EXPECT_EQ(error, "The model file claims.glb has a BIN chunk of " + std::to_string(claimed) +
                             " bytes that ends at byte " + std::to_string(binStart + 8 + claimed) +
                             ", past the end of the file at byte " + std::to_string(bytes.size()) + ".");
    }
}

TEST_F(HostileGltfViewTest, BytesAfterTheJsonChunkTooFewForAChunkHeaderAreRefused) {
    // Of the empty BIN chunk, only the first half of its header is kept.
    const std::string withEmptyBin = glb(glbJson(kBuffer.size(), texturedMembers(36, kImageBytes)), "");
    std::string bytes = withEmptyBin.substr(0, withEmptyBin.size() - 4);
    bytes.replace(8, 4, littleEndian32(static_cast<std::uint32_t>(bytes.size())));

    EXPECT_FALSE(CGltfReader().readBytes("tail.glb", bytes, model, error));

    EXPECT_EQ(error, "The model file tail.glb has 4 bytes after its JSON chunk, too few for a chunk header.");
}

TEST_F(HostileGltfViewTest, BufferOfNoBytesIsRefusedNamingIt) {
    dir.writeFile("zero.glb", glb(glbJson(0, texturedMembers(36, kImageBytes)), kBuffer));

    EXPECT_FALSE(readModelFile("zero.glb", model, error));

    EXPECT_EQ(error, "The model file zero.glb has buffer 0 with a byteLength of 0; a buffer holds at least one byte.");
}

} // namespace
