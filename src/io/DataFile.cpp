/*
 * Decides whether a data file may be read, and reads it. inspectDataFile compares a path with its
 * kind's entry in kLimits before anything is opened; readDataFile then reads in chunks and holds
 * the growing text to the same limit. checkImageSize is separate: it works on a width and height
 * its caller already has, and takes the side limit as a parameter. That limit is kept in one
 * atomic, so setMaxTextureSize has to run before images are checked against it, or the starting
 * value applies.
 */
#include "io/DataFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

constexpr std::uintmax_t kKiB = 1024;
constexpr std::uintmax_t kMiB = 1024 * kKiB;

// Indexed by EDataFileKind. Each limit is far above any file of its kind that a person makes by hand or a tool
// writes for this program, and low enough that reading it whole is harmless: what a file takes in memory once
// parsed grows with its size (measured: a 50 MB scene peaks at 571 MB resident), so scenes and meshes stay at 64 MB.
const std::array<SDataFileLimit, 11> kLimits{{
    {"configuration", 1 * kMiB},
    {"scene", 64 * kMiB},
    {"camera sequence", 16 * kMiB},
    {"material", 1 * kMiB},
    {"shader program", 1 * kMiB},
    {"shader source", 1 * kMiB},
    {"expanded shader source", 4 * kMiB},
    {"mesh", 64 * kMiB},
    {"image", 128 * kMiB},
    {"model", 512 * kMiB},
    {"model buffer", 1024 * kMiB},
}};

// Set on the main thread once the context exists, read by the thread that decodes images ahead of time.
std::atomic<std::uint64_t> glMaxTextureSize{16384};

// problem is a verb phrase that follows the path, as in "The mesh file a.obj has 65 MB; only
// regular files of at most 64 MB are read as mesh files."
std::string refusalText(const std::string& path, const SDataFileLimit& limit, const std::string& problem) {
    return "The " + std::string(limit.kindName) + " file " + path + " " + problem + "; only regular files of at most " +
           formatByteCount(limit.maxBytes) + " are read as " + limit.kindName + " files.";
}

} // namespace

// The enumerator's value is the index, so kLimits must keep the order of EDataFileKind: Image is 8
// and finds "image", 128 MB. A value past the table makes at() throw.
const SDataFileLimit& dataFileLimit(EDataFileKind kind) {
    return kLimits.at(static_cast<std::size_t>(kind));
}

// Never rounds, so a size just over a limit does not read like the limit: 1048576 gives "1 MB",
// 1048577 gives "1048577 bytes" and 1536 gives "1536 bytes".
std::string formatByteCount(std::uintmax_t bytes) {
    if (bytes >= kMiB && bytes % kMiB == 0) {
        return std::to_string(bytes / kMiB) + " MB";
    }
    if (bytes >= kKiB && bytes % kKiB == 0) {
        return std::to_string(bytes / kKiB) + " KB";
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

namespace {

EDataFileCheck inspectDataFile(const std::string& path, EDataFileKind kind, std::string& refusal, std::string& reason) {
    const SDataFileLimit& limit = dataFileLimit(kind);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before error, because a missing path may set error as well and would then be refused
    // instead of reported as Missing.
    if (status.type() == std::filesystem::file_type::not_found) {
        reason = error.message();
        return EDataFileCheck::Missing;
    }
    if (error || status.type() != std::filesystem::file_type::regular) {
        refusal = refusalText(path, limit, "is not a regular file");
        return EDataFileCheck::Refused;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The file can vanish between the two queries, so a failure here counts as Missing.
    if (error) {
        reason = error.message();
        return EDataFileCheck::Missing;
    }
    // A file of exactly the limit still passes.
    if (size > limit.maxBytes) {
        refusal = refusalText(path, limit, "has " + formatByteCount(size));
        return EDataFileCheck::Refused;
    }
    return EDataFileCheck::Readable;
}

} // namespace

EDataFileCheck checkDataFile(const std::string& path, EDataFileKind kind, std::string& refusal) {
    std::string reason;
    return inspectDataFile(path, kind, refusal, reason);
}

EDataFileCheck readDataFile(const std::string& path, EDataFileKind kind, std::string& content, std::string& refusal) {
    std::string reason;
    return readDataFile(path, kind, content, refusal, reason);
}

EDataFileCheck readDataFile(const std::string& path, EDataFileKind kind, std::string& content, std::string& refusal,
                            std::string& reason) {
    const EDataFileCheck check = inspectDataFile(path, kind, refusal, reason);
    if (check != EDataFileCheck::Readable) {
        return check;
    }
    // Opening a stream need not set errno, so it is cleared first; a value left by an earlier call
    // would otherwise be given as the reason.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        reason = errno != 0 ? std::generic_category().message(errno) : "it could not be opened";
        return EDataFileCheck::Missing;
    }
    const SDataFileLimit& limit = dataFileLimit(kind);
    std::string read;
    std::array<char, 64 * 1024> chunk{};
    // The size seen by inspectDataFile is only a snapshot, hence the test after each chunk. The
    // last read comes up short and ends the loop, but its bytes are appended first: 100000 bytes
    // arrive as 65536 and 34464.
    while (file) {
        file.read(chunk.data(), chunk.size());
        read.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        if (read.size() > limit.maxBytes) {
            refusal = refusalText(path, limit, "grew past the limit while it was read");
            return EDataFileCheck::Refused;
        }
    }
    // Reaching the end sets the eof and fail bits too, so only bad() tells a real read error.
    if (file.bad()) {
        reason = "it could not be read to its end";
        return EDataFileCheck::Missing;
    }
    content = std::move(read);
    return EDataFileCheck::Readable;
}

void setMaxTextureSize(std::uint64_t size) {
    glMaxTextureSize = size;
}

std::uint64_t maxTextureSize() {
    return glMaxTextureSize;
}

bool checkImageSize(const std::string& path, std::uint64_t width, std::uint64_t height, std::uint64_t maxTextureSize,
                    std::string& refusal) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) {
        refusal = "The image file " + path + " has no pixels (" + size + ").";
        return false;
    }
    if (width > maxTextureSize || height > maxTextureSize) {
        refusal = "The image file " + path + " is " + size + " pixels; textures here take at most " +
                  std::to_string(maxTextureSize) + " pixels a side.";
        return false;
    }
    // Both sides may be allowed and the product still too large: the budget is 67108864 pixels, so
    // 16384x4096 just fits and 16384x4097 does not. Testing the sides first also keeps the product
    // small, at most 16384 x 16384 with the starting limit.
    if (width * height > kImagePixelBudget) {
        refusal = "The image file " + path + " is " + size + " pixels, more than the budget of " +
                  std::to_string(kImagePixelBudget) + " pixels for one image.";
        return false;
    }
    return true;
}
