#pragma once

#include <optional>
#include <string>
#include <vector>

// How a --record run renders offline: a fixed time step per frame, one PNG per frame.
struct SRecordingOptions {
    std::string directory;
    double framesPerSecond = 30.0;
    std::optional<long> frameCount;
    std::string sequenceFile;
    bool overlay = false;
};

// What the command line asks of the program; an empty optional keeps the configured value or the default.
struct SCommandLineOptions {
    std::string configFile = "data/demo.ini";
    std::optional<std::string> sceneFile;
    // A model shown on a stage of its own instead of the scene.
    std::optional<std::string> modelFile;
    std::optional<std::string> rendererType;
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    std::optional<int> fogType;
    std::optional<bool> fxaa;
    std::optional<bool> depthOfField;
    std::optional<int> displayMode;
    std::optional<SRecordingOptions> recording;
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
