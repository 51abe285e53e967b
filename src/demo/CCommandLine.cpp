/*
 * Turns the argument list into options, a request for help or the version, or a one-line error.
 * The parse loop looks each name up in the option table and lets the entry store its value in a
 * shared parse state. Rules between options are checked after the loop, in finish, so the order of
 * the arguments does not matter to them. The usage text is built from the same table.
 */
#include "demo/CCommandLine.h"

#include "demo/CommandLineOptionTable.h"

#ifndef OSTREL_VERSION
#define OSTREL_VERSION "unknown"
#endif

namespace {

const char* const kHelpHint = " Try 'ostrel --help'.";

const SCommandLineOption* findOption(const std::string& name) {
    for (const SCommandLineOption& option : commandLineOptionTable()) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// The message comes without a full stop, which is added here: "unknown option --foo" becomes
// "ostrel: unknown option --foo. Try 'ostrel --help'."
SParsedCommandLine failure(const std::string& message) {
    SParsedCommandLine result;
    result.action = ECommandLineAction::Fail;
    result.error = "ostrel: " + message + "." + kHelpHint;
    return result;
}

SParsedCommandLine finish(SParseState& state) {
    if (!state.firstRecordingOnlyOption.empty() && !state.recordGiven) {
        return failure("option " + state.firstRecordingOnlyOption + " needs --record DIR");
    }
    if (!state.recording.sequenceFile.empty() && !state.recordGiven && !state.benchmarkGiven) {
        return failure("option --sequence needs --record DIR or --benchmark SECONDS");
    }
    if (state.benchmarkFileGiven && !state.benchmarkGiven) {
        return failure("option --benchmark-file needs --benchmark SECONDS");
    }
    if (state.benchmarkGiven && state.recordGiven) {
        return failure("options --benchmark and --record cannot be combined");
    }
    if (state.benchmarkGiven) {
        // The sequence file is held in the recording options whichever run it is for, so a
        // benchmark has to copy it before its options are stored.
        state.benchmark.sequenceFile = state.recording.sequenceFile;
        state.options.benchmark = state.benchmark;
    }
    if (state.recordGiven) {
        // This tests whether a frame count was given, not its value. Either a count or a sequence
        // is enough, and both together are accepted.
        if (!state.recording.frameCount && state.recording.sequenceFile.empty()) {
            return failure("option --record needs --frames N or --sequence FILE");
        }
        state.options.recording = state.recording;
    }
    SParsedCommandLine result;
    result.options = state.options;
    return result;
}

} // namespace

SParsedCommandLine CCommandLine::parse(const std::vector<std::string>& arguments) {
    SParseState state;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Help and version win as soon as they are reached: later arguments are not looked at, but
        // an error in an earlier one is reported instead.
        if (argument == "--help") {
            SParsedCommandLine result;
            result.action = ECommandLineAction::ShowHelp;
            return result;
        }
        if (argument == "--version") {
            SParsedCommandLine result;
            result.action = ECommandLineAction::ShowVersion;
            return result;
        }
        // Both "--name value" and "--name=value" are accepted.
        const std::size_t equals = argument.find('=');
        // Without '=' the position is npos and substr returns the whole argument. The split is at
        // the first '=', so "--name=a=b" has the value "a=b".
        const std::string name = argument.substr(0, equals);
        const SCommandLineOption* option = findOption(name);
        if (option == nullptr) {
            return failure(argument.rfind("-", 0) == 0 ? "unknown option " + name
                                                       : "unexpected argument '" + argument + "'");
        }
        const bool takesValue = !option->valueName.empty();
        std::string value;
        if (equals != std::string::npos) {
            if (!takesValue) {
                return failure("option " + name + " takes no value");
            }
            value = argument.substr(equals + 1);
        } else if (takesValue) {
            // "--scene --fog 1" lacks the scene rather than naming a scene file "--fog".
            if (index + 1 >= arguments.size() || arguments[index + 1].rfind("--", 0) == 0) {
                return failure("option " + name + " needs a value (" + option->valueName + ")");
            }
            // Advancing the index here keeps the loop from reading the value as an option of its
            // own.
            value = arguments[++index];
        }
        if (!option->apply(value, state)) {
            const std::string reason = state.refusal.empty() ? "expected " + option->accepted : state.refusal;
            return failure("invalid value '" + value + "' for " + name + ": " + reason);
        }
        // Whether this option is allowed is decided in finish, because --record may still follow.
        if (option->recordingOnly && state.firstRecordingOnlyOption.empty()) {
            state.firstRecordingOnlyOption = name;
        }
    }
    return finish(state);
}

std::string CCommandLine::usage() {
    std::string text = "Usage: ostrel [OPTION]...\n"
                       "Real-time 3D rendering demo; run it from the directory that holds data/.\n\n";
    const auto addLine = [&text](const std::string& left, const std::string& description) {
        // Descriptions line up in one column: "--version" has 9 characters and gets 21 spaces. A
        // left part of 30 or more gets a single space, which also keeps the unsigned subtraction
        // from wrapping.
        text += "  " + left + std::string(left.size() < 30 ? 30 - left.size() : 1, ' ') + description + "\n";
    };
    for (const SCommandLineOption& option : commandLineOptionTable()) {
        const std::string valueName = option.valueName;
        addLine(option.name + (valueName.empty() ? "" : " " + valueName), option.description);
    }
    addLine("--help", "print this help and exit");
    addLine("--version", "print the version and exit");
    text += "\nExit codes: 0 after a normal quit or a complete recording, 1 when start-up fails or a frame cannot be\n"
            "written, 2 for a bad command line.\n";
    return text;
}

std::string CCommandLine::version() {
    return std::string("ostrel ") + OSTREL_VERSION + "\n";
}
