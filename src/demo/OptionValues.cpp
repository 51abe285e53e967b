/*
 * Turns option text into checked values and works out how much memory a setting may ask for. The
 * parsers answer nullopt for whatever they refuse and log nothing, so the caller words the
 * message.
 */
#include "demo/OptionValues.h"

#include <unistd.h>

#include <charconv>
#include <cmath>

namespace {

constexpr long kMaxWindowSide = 16384;

} // namespace

std::optional<long> parseInteger(const std::string& text, long low, long high) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // For "12px" from_chars reads 12 and stops at the p, so stop differs from end; a number too
    // large for long sets error.
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> parseSwitch(const std::string& text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

std::optional<double> parseNumber(const std::string& text, double low, double high) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", and a nan would pass both range comparisons.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parsePositive(const std::string& text, double high) {
    const auto value = parseNumber(text, 0.0, high);
    // The low bound of parseNumber is inclusive, so zero has to be dropped here.
    return value && *value > 0.0 ? value : std::nullopt;
}

std::optional<int> parseWindowSide(const std::string& text) {
    const auto side = parseInteger(text, 1, kMaxWindowSide);
    return side ? std::optional<int>(static_cast<int>(*side)) : std::nullopt;
}

std::uint64_t memorySettingCeilingMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // When sysconf cannot tell, the ceiling is the terabyte that also ends both budget ranges.
    if (pages <= 0 || pageSize <= 0) {
        return static_cast<std::uint64_t>(kMaxLoadBudgetMegabytes);
    }
    // With 4194304 pages of 4096 bytes, 2097152 pages count, which gives 8192 MB.
    return static_cast<std::uint64_t>(pages) / 2 * static_cast<std::uint64_t>(pageSize) / (1024 * 1024);
}

std::string memorySettingRefusal(std::uint64_t megabytes) {
    const std::uint64_t ceiling = memorySettingCeilingMegabytes();
    if (megabytes <= ceiling) {
        return {};
    }
    return std::to_string(megabytes) + " MB is more than half of this machine's memory (" + std::to_string(ceiling) +
           " MB available)";
}
