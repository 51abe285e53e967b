#pragma once

#include "demo/CRenderOption.h"

#include <string>
#include <vector>

class CIniReader;
struct SCommandLineOptions;
struct SLogSite;

// The render options, one row each: what the keys, the command line, the configuration, the overlay and the help
// text know of them. A new option is a row here and its effect in the renderer.

// In the order of the help text; the overlay shows its options in this order too.
const std::vector<CRenderOption>& renderOptionTable();

// The settings the program starts with: an option given on the command line wins over the configuration, which wins
// over the default. A bad configured value is reported at the site and the default kept.
void applyStartRenderSettings(SRenderSettings& settings, const SCommandLineOptions& options, const CIniReader& config,
                              const SLogSite& site);

// The overlay's line of keys and what they are set to, such as "O occlusion on, L bloom off".
std::string renderOptionOverlay(const SRenderSettings& settings);
