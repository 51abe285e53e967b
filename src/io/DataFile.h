#pragma once

#include <cstdint>
#include <string>

// The kinds of file the program reads, each with a size limit of its own, so that no file (nor a device or a
// link to one) can make a read take unbounded memory or block for ever.
enum class EDataFileKind {
    Configuration,
    Scene,
    CameraSequence,
    Material,
    ShaderProgram,
    ShaderSource,
    ExpandedShaderSource,
    Mesh,
    Image,
    Model,
    ModelBuffer
};

struct SDataFileLimit {
    const char* kindName; // as in "the mesh file ..."
    std::uintmax_t maxBytes;
};

const SDataFileLimit& dataFileLimit(EDataFileKind kind);

// The limit as people read it: "512 MB", "64 KB", "100 bytes".
std::string formatByteCount(std::uintmax_t bytes);

enum class EDataFileCheck { Readable, Missing, Refused };

// Readable when path names a regular file (links followed) within its kind's limit. Missing when nothing is
// there, so that callers keep their own message for that case. Refused otherwise, with refusal set to one
// sentence that names the file, its kind and the limit.
EDataFileCheck checkDataFile(const std::string& path, EDataFileKind kind, std::string& refusal);

// The most pixels one image may have, whatever the GL context allows: 8192 x 8192, 256 MB as RGBA.
constexpr std::uint64_t kImagePixelBudget = 8192ull * 8192ull;

// The largest texture side the GL context takes, read once the context exists (before any image is loaded). Until
// then it is 16384, the least that every OpenGL 4.1 context takes.
void setMaxTextureSize(std::uint64_t size);
std::uint64_t maxTextureSize();

// Checks an image's size, read from its header before anything is decoded, against the largest texture the GL
// context takes and the pixel budget. On false, refusal is one sentence naming the file, its size and the limit.
bool checkImageSize(const std::string& path, std::uint64_t width, std::uint64_t height, std::uint64_t maxTextureSize,
                    std::string& refusal);

// Reads a whole data file after checking it. Missing also covers a file that exists but cannot be opened or
// read. Never holds more than the limit, even when the file grows while it is read. content is left untouched
// unless the answer is Readable.
EDataFileCheck readDataFile(const std::string& path, EDataFileKind kind, std::string& content, std::string& refusal);

// The same; when the answer is Missing, reason is the system's words for why ("No such file or directory",
// "Permission denied").
EDataFileCheck readDataFile(const std::string& path, EDataFileKind kind, std::string& content, std::string& refusal,
                            std::string& reason);
