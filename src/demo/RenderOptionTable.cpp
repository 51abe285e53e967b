/*
 * Keeps the render options in one table and walks it to fill the settings at start and to write
 * the overlay's line. Each row ties a field of SRenderSettings to a label, its keys and, where it
 * has them, a command-line option and a configuration key. A row is recognised by its address, so
 * the command line's list of given options must point into this same table.
 */
#include "demo/RenderOptionTable.h"

#include "demo/CCommandLine.h"
#include "demo/ConfiguredSettings.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace {

// Exposure within six stops either way of 1. Mid-grey (0.18) shows as 9 of 255 at the lowest and 250 at the highest,
// so beyond them the frame is black or flat; far beyond (3.4e38 times light of up to 65504), the light overflows.
constexpr float kMinExposure = 1.0f / 64.0f;
// At a quarter of a stop per press, about 24 presses lead from 1 to either end: 1.189207 to the
// fourth power is about 2, and 2 to the sixth is 64.
constexpr float kMaxExposure = 64.0f;
// A quarter of a stop per press.
constexpr float kExposureStep = 1.189207f;

// Compares addresses, not contents: a pointer to a copy of a row would not be found.
bool givenOnCommandLine(const CRenderOption& option, const SCommandLineOptions& options) {
    const std::vector<const CRenderOption*>& given = options.renderOptionsGiven;
    return std::find(given.begin(), given.end(), &option) != given.end();
}

} // namespace

const std::vector<CRenderOption>& renderOptionTable() {
    using Settings = SRenderSettings;
    // Built on the first call and const from then on, so the rows never move and pointers to them
    // stay valid.
    static const std::vector<CRenderOption> table = {
        CRenderOption::choice(&Settings::fogType, "fog", kLastFogType)
            .key(GLFW_KEY_F, "F", "Fog type set to")
            .option("--fog", "fog kind at start: none, linear, exponential, exponential-squared"),
        CRenderOption::onOff(&Settings::fxaa, "FXAA")
            .key(GLFW_KEY_T, "T", "FXAA switched")
            .option("--fxaa", "FXAA at start (default on)"),
        CRenderOption::onOff(&Settings::depthOfField, "depth of field")
            .key(GLFW_KEY_G, "G", "Depth of field switched")
            .option("--dof", "depth of field at start (default on)"),
        // The key shows the light buffer before the normals, then ambient occlusion and the light counts.
        CRenderOption::choice(&Settings::displayMode, "display mode", kLastDisplayMode)
            .key(GLFW_KEY_R, "R", "Display mode set to")
            .keyOrder({0, 1, 2, 4, 3, 5, 6})
            .option("--display-mode", "displayed image at start: final, diffuse/glow, depth, normal/specular, light, "
                                      "ambient occlusion, light count per tile"),
        CRenderOption::onOff(&Settings::ambientOcclusion, "occlusion")
            .key(GLFW_KEY_O, "O", "Ambient occlusion switched")
            .option("--ssao", "screen-space ambient occlusion at start (default on)")
            .onOverlay(),
        CRenderOption::onOff(&Settings::bloom, "bloom")
            .key(GLFW_KEY_L, "L", "Bloom switched")
            .option("--bloom", "bloom at start (default off)")
            .onOverlay(),
        CRenderOption::onOff(&Settings::showCascades, "cascades").key(GLFW_KEY_K, "K", "Cascade colours").onOverlay(),
        CRenderOption::number(&Settings::exposure, "exposure", kMinExposure, kMaxExposure,
                              "a number from 0.015625 (1/64) to 64")
            .stepKeys(GLFW_KEY_EQUAL, GLFW_KEY_MINUS, "-/=", kExposureStep, "Exposure set to")
            .option("--exposure", "exposure, instead of [renderer] exposure (default 1)")
            .configured("renderer", "exposure")
            .onOverlay(),
    };
    return table;
}

void applyStartRenderSettings(SRenderSettings& settings, const SCommandLineOptions& options, const CIniReader& config,
                              const SLogSite& site) {
    for (const CRenderOption& option : renderOptionTable()) {
        if (givenOnCommandLine(option, options)) {
            // Copied option by option: taking over the whole struct would also overwrite options
            // that were not given, and with them their configured values.
            option.copy(options.renderSettings, settings);
        } else if (!option.getConfigKey().empty()) {
            // Reached only for an option absent from the command line. A row with an empty
            // configuration key leaves its field as the caller passed it in.
            readConfiguredRenderOption(config, option, settings, site);
        }
    }
}

std::string renderOptionOverlay(const SRenderSettings& settings) {
    std::string text;
    for (const CRenderOption& option : renderOptionTable()) {
        if (option.isOnOverlay()) {
            // The separator goes before a row and only when text already holds one, so rows kept
            // off the overlay leave no stray comma.
            text += (text.empty() ? "" : ", ") + option.getKeyLabel() + " " + option.getLabel() + " " +
                    option.valueText(settings);
        }
    }
    return text;
}
