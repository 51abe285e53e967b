/*
 * Keeps a running sum of the bytes a load declares and refuses the charge that would pass the
 * limit. A budget built without an argument takes the process-wide default at construction, so
 * changing the default later leaves existing budgets as they are. Sums and products saturate
 * instead of wrapping, so a huge declared count cannot pass as a small one.
 */
#include "io/CLoadBudget.h"

#include "io/DataFile.h"

#include <atomic>
#include <cstdio>
#include <limits>

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

// Set at start-up from the configuration, read by the thread that decodes images ahead of time.
std::atomic<std::uint64_t> defaultLimit{CLoadBudget::kDefaultMegabytes * kMegabyte};

const char* kindName(ELoadData kind) {
    switch (kind) {
    case ELoadData::ImagePixels:
        return "decoded image pixels";
    case ELoadData::Geometry:
        return "vertex and index data";
    case ELoadData::NodesAndPrimitives:
        return "nodes and primitives";
    case ELoadData::JsonValues:
        return "JSON values";
    }
    return "data";
}

// Round sizes as the limits are written ("1024 MB"), others to a hundredth of a megabyte or kilobyte.
std::string amount(std::uint64_t bytes) {
    const bool megabytes = bytes >= kMegabyte;
    const std::uint64_t unit = megabytes ? kMegabyte : 1024;
    // 1,536 bytes become "1.50 KB", while 2,097,152 is a whole number of megabytes and goes to
    // formatByteCount.
    if (bytes < 1024 || bytes % unit == 0) {
        return formatByteCount(bytes);
    }
    char text[48];
    std::snprintf(text, sizeof(text), "%.2f %s", static_cast<double>(bytes) / static_cast<double>(unit),
                  megabytes ? "MB" : "KB");
    return text;
}

} // namespace

void CLoadBudget::setDefaultMegabytes(std::uint64_t megabytes) {
    defaultLimit = product(megabytes, kMegabyte);
}

std::uint64_t CLoadBudget::defaultBytes() {
    return defaultLimit;
}

std::uint64_t CLoadBudget::product(std::uint64_t a, std::uint64_t b) {
    // Dividing first detects the overflow without causing it: with a = 2, b = 2^63 exceeds max / 2
    // and the result saturates.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return a * b;
}

bool CLoadBudget::charge(const std::string& file, ELoadData kind, std::uint64_t bytes, std::string& error) {
    // Comparing bytes first keeps limitBytes - bytes from wrapping. With a limit of 100 and 70
    // spent, 30 is accepted and 31 refused.
    if (bytes <= limitBytes && spentBytes <= limitBytes - bytes) {
        spentBytes += bytes;
        return true;
    }
    const std::uint64_t sum = bytes > std::numeric_limits<std::uint64_t>::max() - spentBytes
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : spentBytes + bytes;
    error = "The file " + file + " declares " + amount(bytes) + " of " + kindName(kind) +
            ", which brings its load to " + amount(sum) + ", past the load budget of " + amount(limitBytes) + ".";
    return false;
}
