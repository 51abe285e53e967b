#pragma once

#include "camera/SRenderSettings.h"

#include <optional>
#include <string>
#include <vector>

class CRenderOption;

// How a --record run renders offline: a fixed time step per frame, one PNG per frame.
struct SRecordingOptions {
    std::string directory;
    double framesPerSecond = 30.0;
    std::optional<long> frameCount;
    std::string sequenceFile;
    bool overlay = false;
    // Frames of an earlier recording in the directory are replaced (all of them) instead of refusing to record.
    bool overwrite = false;
};

// How a --benchmark run measures: for a number of seconds, without input, optionally along a camera sequence.
struct SBenchmarkOptions {
    double seconds = 0.0;
    std::string file = "benchmark.csv";
    std::string sequenceFile;
};

// What the command line asks of the program; an empty optional keeps the configured value or the default.
struct SCommandLineOptions {
    std::string configFile = "data/demo.ini";
    // A configuration file named on the command line must load; the default one may be missing.
    bool configFileNamed = false;
    std::optional<std::string> sceneFile;
    // A model shown on a stage of its own instead of the scene.
    std::optional<std::string> modelFile;
    // A folder below which every model may read the files it names, besides its own folder.
    std::optional<std::string> assetRoot;
    std::optional<std::string> rendererType;
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    // Interactive runs only: a recording never waits for the display.
    std::optional<bool> vsync;
    std::optional<int> shadowBudgetMegabytes;
    bool fullscreen = false;
    // Off holds the scene's objects and lights where the scene file put them, so that every frame draws the same.
    bool animations = true;
    // The render options given, with their values in renderSettings; the others keep the configured value or the
    // default.
    std::vector<const CRenderOption*> renderOptionsGiven;
    SRenderSettings renderSettings;
    std::optional<SRecordingOptions> recording;
    std::optional<SBenchmarkOptions> benchmark;
    bool watchFiles = true;
};

enum class ECommandLineAction { Run, ShowHelp, ShowVersion, Fail };

struct SParsedCommandLine {
    ECommandLineAction action = ECommandLineAction::Run;
    SCommandLineOptions options;
    // For Fail: one line naming the offending argument.
    std::string error;
};

// The program's options: parsing is a pure function of the arguments, so it runs before any window opens.
class CCommandLine {
public:
    // The arguments without the program name.
    static SParsedCommandLine parse(const std::vector<std::string>& arguments);
    static std::string usage();
    static std::string version();
};
