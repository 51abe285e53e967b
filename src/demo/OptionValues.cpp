#include "demo/OptionValues.h"

#include <charconv>
#include <cmath>

namespace {

constexpr long kMaxWindowSide = 16384;

} // namespace

std::optional<long> parseInteger(const std::string& text, long low, long high) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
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

std::optional<double> parsePositive(const std::string& text, double high) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value <= 0.0 || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> parseExposure(const std::string& text) {
    const auto exposure = parsePositive(text, kMaxExposure);
    if (!exposure || *exposure < kMinExposure) {
        return std::nullopt;
    }
    return static_cast<float>(*exposure);
}

std::optional<int> parseWindowSide(const std::string& text) {
    const auto side = parseInteger(text, 1, kMaxWindowSide);
    return side ? std::optional<int>(static_cast<int>(*side)) : std::nullopt;
}
