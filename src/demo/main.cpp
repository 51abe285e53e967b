/*
 * Parses the arguments, acts on the result and turns the outcome into the exit code. Help and
 * version go to standard output, errors to standard error.
 */
#include "demo/CCommandLine.h"
#include "demo/OstrelDemo.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Differs from the 1 of a failed init or a caught exception, so a script can tell a bad command
// line apart.
constexpr int kCommandLineError = 2;

} // namespace

int main(int argc, char** argv) {
    // Our code throws nothing; this only stops a library exception (such as bad_alloc) from aborting silently.
    try {
        const SParsedCommandLine commandLine = CCommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
        switch (commandLine.action) {
        case ECommandLineAction::ShowHelp:
            std::fputs(CCommandLine::usage().c_str(), stdout);
            return 0;
        case ECommandLineAction::ShowVersion:
            std::fputs(CCommandLine::version().c_str(), stdout);
            return 0;
        case ECommandLineAction::Fail:
            std::fprintf(stderr, "%s\n", commandLine.error.c_str());
            return kCommandLineError;
        case ECommandLineAction::Run:
            break;
        }
        // Made only for a run, and inside the try block, so an exception destroys it before the
        // handler prints.
        OstrelDemo demo(commandLine.options);
        if (demo.init(commandLine.options.configFile) != 0) {
            return 1;
        }
        return demo.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Fatal: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "Fatal: unknown exception\n");
    }
    return 1;
}
