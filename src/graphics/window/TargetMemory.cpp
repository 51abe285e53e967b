/*
 * Reads from /proc/meminfo how much memory is available and decides whether a window's render
 * targets fit into half of it. The check takes the amount as an argument and reads nothing itself.
 */
#include "graphics/window/TargetMemory.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

} // namespace

std::uint64_t availableMemoryBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        if (fields >> name >> kilobytes && name == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    // An unreadable file or a missing entry ends here.
    return std::numeric_limits<std::uint64_t>::max();
}

bool checkTargetMemory(std::uint64_t width, std::uint64_t height, std::uint64_t availableBytes, std::string& refusal) {
    const std::uint64_t needed = width * height * kTargetBytesPerPixel;
    // 1024x768 needs 75497472 bytes (72 MB), so 144 MB available is just enough; refusal stays
    // untouched on success.
    if (needed <= availableBytes / 2) {
        return true;
    }
    refusal = "A window of " + std::to_string(width) + "x" + std::to_string(height) + " pixels needs about " +
              std::to_string(needed / kMiB) + " MB for its render targets, more than half of the " +
              std::to_string(availableBytes / kMiB) + " MB of memory available.";
    return false;
}
