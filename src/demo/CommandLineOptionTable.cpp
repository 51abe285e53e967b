/*
 * Builds the list of command-line options once, joining the start options, the render options that
 * have an option name and the run options in that order. Each row carries its help texts and an
 * apply function that checks one value and writes it into SParseState. Several of these functions
 * store the value before they judge it, so after a false the state may hold what was refused.
 * Flags such as recordGiven note that an option was met, apart from its value.
 */
#include "demo/CommandLineOptionTable.h"

#include "demo/OptionValues.h"
#include "demo/RenderOptionTable.h"

#include <optional>

namespace {

// Below 0.01 a frame's time step (100 s) runs animations and camera sequences out of any sensible range; near 0 it
// is no longer a finite float.
constexpr double kMinFramesPerSecond = 0.01;
// The limits from here to kMaxBenchmarkSeconds are also written out in the texts of --fps,
// --frames and --benchmark, which must change with them.
constexpr double kMaxFramesPerSecond = 1000.0;
constexpr long kMaxFrames = 10000000;
constexpr double kMaxBenchmarkSeconds = 86400.0;

// Splits at the first lower-case x, so "1280x720" gives "1280" and "720", while "1280X720" is
// refused. Both sides are parsed before either is stored, so one bad side leaves the size as it
// was.
bool parseWindowSize(const std::string& text, SCommandLineOptions& options) {
    const std::size_t separator = text.find('x');
    if (separator == std::string::npos) {
        return false;
    }
    const auto width = parseWindowSide(text.substr(0, separator));
    const auto height = parseWindowSide(text.substr(separator + 1));
    if (!width || !height) {
        return false;
    }
    options.windowWidth = width;
    options.windowHeight = height;
    return true;
}

// The target keeps its earlier value when the text is refused. The range given must fit an int,
// since the parsed long is narrowed.
bool parseIntegerInto(const std::string& text, long low, long high, std::optional<int>& target) {
    const auto value = parseInteger(text, low, high);
    if (value) {
        target = static_cast<int>(*value);
    }
    return value.has_value();
}

// Unlike parseIntegerInto, a refused text empties the target.
bool parseSwitchInto(const std::string& text, std::optional<bool>& target) {
    target = parseSwitch(text);
    return target.has_value();
}

// Before the render options in the usage text.
std::vector<SCommandLineOption> startOptions() {
    return {
        {"--config", "FILE", "a file name", "configuration file (default data/demo.ini)", false,
         [](const std::string& value, SParseState& state) {
             state.options.configFile = value;
             // Tells a file named by the user from the default path, even if both are the same.
             state.options.configFileNamed = true;
             return !value.empty();
         }},
        {"--scene", "FILE", "a file name", "scene file, instead of the configured [scene] file", false,
         [](const std::string& value, SParseState& state) {
             state.options.sceneFile = value;
             return !value.empty();
         }},
        {"--model", "FILE", "a file name", "show this model (.gltf, .glb, .obj) lit on a stage instead of the scene",
         false,
         [](const std::string& value, SParseState& state) {
             state.options.modelFile = value;
             return !value.empty();
         }},
        {"--asset-root", "DIR", "a directory name",
         "let models read the files they name anywhere below DIR, not only below their own folder", false,
         [](const std::string& value, SParseState& state) {
             state.options.assetRoot = value;
             return !value.empty();
         }},
        {"--renderer", "deferred|forward", "deferred or forward", "renderer at start, instead of [renderer] type",
         false,
         [](const std::string& value, SParseState& state) {
             state.options.rendererType = value;
             // The match is exact, so "Forward" is refused.
             return value == "deferred" || value == "forward";
         }},
        {"--size", "WIDTHxHEIGHT", "WIDTHxHEIGHT, each 1 to 16384", "window size, instead of the configured one", false,
         [](const std::string& value, SParseState& state) { return parseWindowSize(value, state.options); }},
    };
}

// The apply function and renderOptionsGiven both keep the address of the row, so the render option
// must stay in place for as long as this table and the parsed options are used.
SCommandLineOption renderOption(const CRenderOption& option) {
    return {option.getOptionName(),
            option.getValueName(),
            option.getAccepted(),
            option.getHelp(),
            false,
            [&option](const std::string& value, SParseState& state) {
                // A refused value leaves the render settings unchanged and is not listed as given.
                if (!option.parse(value, state.options.renderSettings)) {
                    return false;
                }
                // Each accepted use adds an entry, so an option applied twice is listed twice,
                // while the settings hold the later value.
                state.options.renderOptionsGiven.push_back(&option);
                return true;
            }};
}

// After the render options in the usage text.
std::vector<SCommandLineOption> runOptions() {
    return {
        {"--vsync", "on|off", "on or off", "wait for the display's refresh at each frame (default on)", false,
         [](const std::string& value, SParseState& state) { return parseSwitchInto(value, state.options.vsync); }},
        {"--fullscreen", "", "", "start full screen on the primary monitor (as key F11)", false,
         [](const std::string&, SParseState& state) {
             state.options.fullscreen = true;
             return true;
         }},
        {"--shadow-budget", "MB", "a whole number of megabytes from 12 to 1048576",
         "memory for shadow maps and cubes (default 256); lights beyond it go without a shadow", false,
         [](const std::string& value, SParseState& state) {
             // The range check comes first because the next step reads the optional, which is sure
             // to hold a value only after a success.
             if (!parseIntegerInto(value, kMinShadowBudgetMegabytes, kMaxShadowBudgetMegabytes,
                                   state.options.shadowBudgetMegabytes)) {
                 return false;
             }
             // A size within the range can still be turned down here: a text in refusal makes the
             // option fail, an empty one accepts it.
             state.refusal = memorySettingRefusal(static_cast<std::uint64_t>(*state.options.shadowBudgetMegabytes));
             return state.refusal.empty();
         }},
        {"--animations", "on|off", "on or off",
         "let the scene's objects and lights move (default on); off holds them still", false,
         [](const std::string& value, SParseState& state) {
             const auto animations = parseSwitch(value);
             // The field is a plain value without an unset state, so a bad text falls back to on
             // and the false result alone reports it.
             state.options.animations = animations.value_or(true);
             return animations.has_value();
         }},
        {"--no-watch", "", "", "do not reload data files when they change on disk", false,
         [](const std::string&, SParseState& state) {
             state.options.watchFiles = false;
             return true;
         }},
        {"--record", "DIR", "a directory name", "render offline into DIR/frame-000000.png, ... with a hidden window",
         false,
         [](const std::string& value, SParseState& state) {
             state.recording.directory = value;
             // Set for an empty name too, so the option counts as given even when its value is
             // refused.
             state.recordGiven = true;
             return !value.empty();
         }},
        {"--fps", "N", "a number from 0.01 to 1000",
         "recording: time step 1/N seconds per frame, N from 0.01 to 1000 (default 30)", true,
         [](const std::string& value, SParseState& state) {
             const auto framesPerSecond = parsePositive(value, kMaxFramesPerSecond);
             // parsePositive is given only the upper limit, so the lower one is checked here:
             // 0.005 is refused, while 25 is stored and means a step of 0.04 s per frame.
             if (!framesPerSecond || *framesPerSecond < kMinFramesPerSecond) {
                 return false;
             }
             state.recording.framesPerSecond = *framesPerSecond;
             return true;
         }},
        {"--frames", "N", "a whole number from 1 to 10000000",
         "recording: number of frames (required without --sequence; caps a sequence)", true,
         [](const std::string& value, SParseState& state) {
             const auto frames = parseInteger(value, 1, kMaxFrames);
             // Assigned before the check, so a refused text replaces an earlier count with none.
             state.recording.frameCount = frames;
             return frames.has_value();
         }},
        {"--sequence", "FILE", "a file name", "recording or benchmark: play this camera sequence; the run ends with it",
         false,
         [](const std::string& value, SParseState& state) {
             // Kept with the recording options although a benchmark can use it too, which is why
             // this row is not marked as recording only.
             state.recording.sequenceFile = value;
             return !value.empty();
         }},
        {"--overwrite", "", "", "recording: replace the frames of an earlier recording in DIR", true,
         [](const std::string&, SParseState& state) {
             state.recording.overwrite = true;
             return true;
         }},
        {"--overlay", "", "", "recording: draw the overlay into the frames", true,
         [](const std::string&, SParseState& state) {
             state.recording.overlay = true;
             return true;
         }},
        {"--benchmark", "SECONDS", "a number of seconds above 0, at most 86400",
         "measure every frame for SECONDS without input, write them to a CSV file and print a summary", false,
         [](const std::string& value, SParseState& state) {
             const auto seconds = parsePositive(value, kMaxBenchmarkSeconds);
             // A refused value is stored as 0, which no accepted value can be, since the option
             // takes only numbers above 0.
             state.benchmark.seconds = seconds.value_or(0.0);
             state.benchmarkGiven = true;
             return seconds.has_value();
         }},
        {"--benchmark-file", "FILE", "a file name", "benchmark: the CSV file (default benchmark.csv)", false,
         [](const std::string& value, SParseState& state) {
             state.benchmark.file = value;
             state.benchmarkFileGiven = true;
             return !value.empty();
         }},
    };
}

std::vector<SCommandLineOption> makeTable() {
    std::vector<SCommandLineOption> table = startOptions();
    for (const CRenderOption& option : renderOptionTable()) {
        // Rows without an option name are left out, as they would put a nameless option into the
        // parser and the usage text.
        if (!option.getOptionName().empty()) {
            table.push_back(renderOption(option));
        }
    }
    // A non-const reference lets the rows be moved out of the temporary vector, which lives until
    // the loop ends.
    for (SCommandLineOption& option : runOptions()) {
        table.push_back(std::move(option));
    }
    return table;
}

} // namespace

const std::vector<SCommandLineOption>& commandLineOptionTable() {
    // Built at the first call and not at program start, so it does not depend on the order in
    // which the static objects of other source files are made. Later calls return the same table.
    static const std::vector<SCommandLineOption> table = makeTable();
    return table;
}
