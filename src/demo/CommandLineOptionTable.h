#pragma once

#include "demo/CCommandLine.h"

#include <functional>
#include <string>
#include <vector>

// The program's options as a table, each with its value check and what it sets; CCommandLine walks it to parse the
// arguments and to print the usage. The render options come from their own table, after --size.

// Everything parsed so far; recording and benchmark options are collected apart because they need --record or
// --benchmark.
struct SParseState {
    SCommandLineOptions options;
    SRecordingOptions recording;
    bool recordGiven = false;
    SBenchmarkOptions benchmark;
    bool benchmarkGiven = false;
    bool benchmarkFileGiven = false;
    std::string firstRecordingOnlyOption;
    // Set by an option whose value is in its range but cannot be had, in place of what it accepts.
    std::string refusal;
};

struct SCommandLineOption {
    std::string name;
    // Empty for an option without a value.
    std::string valueName;
    // Shown after a bad value: what the option accepts.
    std::string accepted;
    std::string description;
    bool recordingOnly;
    // False for a value the option does not accept.
    std::function<bool(const std::string&, SParseState&)> apply;
};

// In the order of the usage text.
const std::vector<SCommandLineOption>& commandLineOptionTable();
