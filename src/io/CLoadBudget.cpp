#include "io/CLoadBudget.h"

#include "io/DataFile.h"

#include <atomic>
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

} // namespace

void CLoadBudget::setDefaultMegabytes(std::uint64_t megabytes) {
    defaultLimit = product(megabytes, kMegabyte);
}

std::uint64_t CLoadBudget::defaultBytes() {
    return defaultLimit;
}

std::uint64_t CLoadBudget::product(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return a * b;
}

bool CLoadBudget::charge(const std::string& file, ELoadData kind, std::uint64_t bytes, std::string& error) {
    if (bytes <= limitBytes && spentBytes <= limitBytes - bytes) {
        spentBytes += bytes;
        return true;
    }
    const std::uint64_t sum = bytes > std::numeric_limits<std::uint64_t>::max() - spentBytes
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : spentBytes + bytes;
    error = "The file " + file + " declares " + formatByteCount(bytes) + " of " + kindName(kind) +
            ", which brings its load to " + formatByteCount(sum) + ", past the load budget of " +
            formatByteCount(limitBytes) + ".";
    return false;
}
