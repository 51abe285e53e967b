/*
 * Reads single settings from the loaded configuration, checks the text with the parsers that the
 * command line shares, and answers with a usable value in every case. A refused value is logged as
 * a warning and the caller's default, or for watching true, stands in, so callers have no error to
 * handle. The functions keep no state; the two budget readers differ in key and range and share
 * one helper.
 */
#include "demo/ConfiguredSettings.h"

#include "debug/CLogger.h"
#include "demo/CRenderOption.h"
#include "demo/OptionValues.h"
#include "io/CIniReader.h"

#include <optional>
#include <string>

void readConfiguredRenderOption(const CIniReader& config, const CRenderOption& option, SRenderSettings& settings,
                                const SLogSite& site) {
    const char* section = option.getConfigSection().c_str();
    const char* key = option.getConfigKey().c_str();
    // A copy: for a missing key getValue answers the default, a temporary here.
    const std::string value = config.getValue(section, key, "");
    // An empty value counts as a missing key: it is neither parsed nor reported.
    if (!value.empty() && !option.parse(value, settings)) {
        LOG_WARNING_AT(site, "Invalid value %s for %s in section %s, the default %s is used.", value.c_str(), key,
                       section, option.defaultText(settings).c_str());
    }
}

bool readConfiguredWatching(const CIniReader& config) {
    // A missing key reads as "true" and so passes without a warning. The comparison is exact:
    // "False" or "0" is reported and leaves watching on.
    const std::string value = config.getValue("resources", "watch", "true");
    if (value == "false") {
        return false;
    }
    if (value != "true") {
        LOG_WARNING("readConfiguredWatching", "Invalid value %s for watch in section resources, files are watched.",
                    value.c_str());
    }
    return true;
}

namespace {

// A whole number of megabytes within [low, high] and within half of the machine's memory; anything else is reported
// with a Warning and the default kept.
std::uint64_t readConfiguredMegabytes(const CIniReader& config, const char* section, const char* key, long low,
                                      long high, std::uint64_t defaultMegabytes, const char* function) {
    const std::string text = config.getValue(section, key, "");
    if (text.empty()) {
        return defaultMegabytes;
    }
    // The range comes first: for the shadow budget "11" is refused and "12" goes on to the memory
    // check.
    const std::optional<long> value = parseInteger(text, low, high);
    if (!value) {
        LOG_WARNING(function,
                    "Invalid value %s for %s in section %s: a whole number of megabytes from %ld to %ld is expected; "
                    "the default of %llu MB is kept.",
                    text.c_str(), key, section, low, high, static_cast<unsigned long long>(defaultMegabytes));
        return defaultMegabytes;
    }
    // Both callers pass a low bound above 0, so the cast cannot wrap. On a machine with 16384 MB,
    // 10000 is within the range but refused here, above the ceiling of 8192.
    const std::string refusal = memorySettingRefusal(static_cast<std::uint64_t>(*value));
    if (!refusal.empty()) {
        LOG_WARNING(function, "Invalid value %s for %s in section %s: %s; the default of %llu MB is kept.",
                    text.c_str(), key, section, refusal.c_str(), static_cast<unsigned long long>(defaultMegabytes));
        return defaultMegabytes;
    }
    return static_cast<std::uint64_t>(*value);
}

} // namespace

std::uint64_t readConfiguredShadowBudget(const CIniReader& config, std::uint64_t defaultMegabytes) {
    // The default is returned as given, without a check against the range or the machine's memory.
    return readConfiguredMegabytes(config, "renderer", "shadow_budget", kMinShadowBudgetMegabytes,
                                   kMaxShadowBudgetMegabytes, defaultMegabytes, "readConfiguredShadowBudget");
}

std::uint64_t readConfiguredLoadBudget(const CIniReader& config, std::uint64_t defaultMegabytes) {
    return readConfiguredMegabytes(config, "scene", "load_budget", kMinLoadBudgetMegabytes, kMaxLoadBudgetMegabytes,
                                   defaultMegabytes, "readConfiguredLoadBudget");
}

int readConfiguredWindowSide(const CIniReader& config, const char* key, int defaultSide) {
    if (!config.hasValue("window", key)) {
        return defaultSide;
    }
    const std::string value = config.getValue("window", key, "");
    const std::optional<int> side = parseWindowSide(value);
    if (!side) {
        LOG_WARNING("readConfiguredWindowSide", "Invalid value %s for %s in section window, using %d.", value.c_str(),
                    key, defaultSide);
        return defaultSide;
    }
    return *side;
}
