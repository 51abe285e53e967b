#pragma once

#include <cstdint>

class CIniReader;
class CRenderOption;
struct SLogSite;
struct SRenderSettings;

// Settings of the configuration that take the same checks as their command-line options; a bad value is reported
// with a Warning and the default used instead.

// A render option's configuration key, such as "[renderer] exposure", with the checks of its command-line option. A
// missing key keeps the setting; a value the option does not take is refused with a Warning at the site.
void readConfiguredRenderOption(const CIniReader& config, const CRenderOption& option, SRenderSettings& settings,
                                const SLogSite& site);

// "[resources] watch": only "false" turns watching off; any other value than "true" is reported and ignored.
bool readConfiguredWatching(const CIniReader& config);
// "[renderer] shadow_budget", in megabytes: a whole number from one shadow cube up, at most half of the machine's
// memory.
std::uint64_t readConfiguredShadowBudget(const CIniReader& config, std::uint64_t defaultMegabytes);
// "[scene] load_budget", in megabytes: what one load may take for what its files declare (see CLoadBudget).
std::uint64_t readConfiguredLoadBudget(const CIniReader& config, std::uint64_t defaultMegabytes);
// "[window] width" or "height" (the key), a side as --size takes it.
int readConfiguredWindowSide(const CIniReader& config, const char* key, int defaultSide);
