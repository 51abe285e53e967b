/*
 * Reads the start exposure from the configuration; a missing or empty value gives the default
 * silently, an unusable one gives it with a warning.
 */
#include "demo/ConfiguredExposure.h"

#include "debug/CLogger.h"
#include "io/CIniReader.h"

#include <charconv>
#include <cmath>
#include <string>

float readConfiguredExposure(const CIniReader& config, float defaultExposure) {
    // A copy: for a missing key getValue answers the default, a temporary here.
    const std::string value = config.getValue("renderer", "exposure", "");
    if (value.empty()) {
        return defaultExposure;
    }
    float exposure = 0.0f;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, exposure);
    // The number must fill the whole text, so "1.5x" is refused; from_chars also reads "inf" and
    // "nan", which the isfinite test turns away.
    if (error != std::errc() || stop != end || !std::isfinite(exposure) || exposure <= 0.0f) {
        LOG_WARNING("OstrelDemo::applyStartSettings",
                    "Invalid value %s for exposure in section renderer, the default %.1f is used.", value.c_str(),
                    static_cast<double>(defaultExposure));
        return defaultExposure;
    }
    return exposure;
}
