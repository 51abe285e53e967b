/*
 * Parses argument lists and checks the outcome: an action to run, show help, show the version or
 * fail, together with the options read or one line of error text. The tests move from defaults
 * over accepted values to recording and benchmark settings, then compare the help text and finally
 * run a table of bad inputs. Nothing here opens a file or a window, so paths in the arguments need
 * not exist. Error and help texts are compared word for word, so a change of wording in the parser
 * needs the same change here.
 */
#include "demo/CCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// An empty list is valid. Settings that can come from the configuration must stay unset, so that
// the caller can tell them from values given on the command line.
TEST(CCommandLineTest, NoArgumentsRunWithTheConfiguredSettings) {
    const SParsedCommandLine parsed = CCommandLine::parse({});
    EXPECT_EQ(parsed.action, ECommandLineAction::Run);
    EXPECT_EQ(parsed.options.configFile, "data/demo.ini");
    // The render settings always hold some value, so whether one was given can only be seen in
    // renderOptionsGiven, which must be empty here.
    EXPECT_FALSE(parsed.options.sceneFile || parsed.options.rendererType || parsed.options.windowWidth ||
                 !parsed.options.renderOptionsGiven.empty() || parsed.options.recording);
    // File watching and animations are on unless an argument turns them off.
    EXPECT_TRUE(parsed.options.watchFiles);
    EXPECT_TRUE(parsed.options.animations);
}

// Covers both ways to pass a value, as the next argument and after an equals sign, as well as
// switches without a value such as --no-watch and --fullscreen. All of them are mixed in one call,
// so an option that took one argument too many or too few would upset those after it.
TEST(CCommandLineTest, GoodValuesReachTheOptions) {
    const SParsedCommandLine parsed = CCommandLine::parse({"--config",
                                                           "my.ini",
                                                           "--scene",
                                                           "data/scene/s.json",
                                                           "--renderer",
                                                           "deferred",
                                                           "--size",
                                                           "1280x720",
                                                           "--fog",
                                                           "2",
                                                           "--fxaa",
                                                           "off",
                                                           "--dof=on",
                                                           "--display-mode",
                                                           "5",
                                                           "--no-watch",
                                                           "--ssao",
                                                           "off",
                                                           "--bloom=on",
                                                           "--exposure",
                                                           "1.5",
                                                           "--vsync",
                                                           "off",
                                                           "--fullscreen",
                                                           "--shadow-budget",
                                                           "12",
                                                           "--animations",
                                                           "off",
                                                           "--asset-root",
                                                           "assets"});
    // Must be an ASSERT: after a failed parse the options below would only add misleading
    // failures, while the error text printed here names the cause.
    ASSERT_EQ(parsed.action, ECommandLineAction::Run) << parsed.error;
    const SCommandLineOptions& options = parsed.options;
    EXPECT_EQ(options.configFile, "my.ini");
    EXPECT_EQ(options.sceneFile, "data/scene/s.json");
    EXPECT_EQ(options.rendererType, "deferred");
    // One argument fills two fields: 1280x720 is split at the x into width and height.
    EXPECT_EQ(options.windowWidth, 1280);
    EXPECT_EQ(options.windowHeight, 720);
    const SRenderSettings& render = options.renderSettings;
    // The number picks the kind in the order of the help text, counted from 0: none, linear,
    // exponential, exponential-squared. So 2 is exponential.
    EXPECT_EQ(render.fogType, EFogType::Exponential);
    EXPECT_EQ(render.fxaa, false);
    EXPECT_EQ(render.depthOfField, true);
    // Counted from 0 in the same way: 5 is the ambient occlusion image, the sixth in the help
    // text.
    EXPECT_EQ(render.displayMode, EDisplayMode::Occlusion);
    EXPECT_EQ(render.ambientOcclusion, false);
    EXPECT_EQ(render.bloom, true);
    EXPECT_EQ(render.exposure, 1.5f);
    // The seven are fog, fxaa, dof, display-mode, ssao, bloom and exposure. Size, vsync,
    // fullscreen, the shadow budget and animations are kept apart and do not count, and an option
    // set to off counts as given just like one set to on.
    EXPECT_EQ(options.renderOptionsGiven.size(), 7u);
    EXPECT_FALSE(options.watchFiles);
    EXPECT_EQ(options.vsync, false);
    EXPECT_TRUE(options.fullscreen);
    // 12 is the smallest budget accepted; the table of bad cases rejects 11.
    EXPECT_EQ(options.shadowBudgetMegabytes, 12);
    EXPECT_FALSE(options.animations);
    EXPECT_EQ(options.assetRoot, "assets");
    EXPECT_FALSE(options.recording);
}

// A recording needs an end, given either as a number of frames or by the length of a camera
// sequence. The two calls take one way each.
TEST(CCommandLineTest, RecordingOptions) {
    const SParsedCommandLine withFrames = CCommandLine::parse({"--record", "out/r", "--frames", "3"});
    ASSERT_EQ(withFrames.action, ECommandLineAction::Run) << withFrames.error;
    ASSERT_TRUE(withFrames.options.recording);
    EXPECT_EQ(withFrames.options.recording->directory, "out/r");
    EXPECT_EQ(withFrames.options.recording->frameCount, 3);
    // Without --fps the recording runs at 30 frames per second, and the overlay is left out unless
    // asked for.
    EXPECT_DOUBLE_EQ(withFrames.options.recording->framesPerSecond, 30.0);
    EXPECT_FALSE(withFrames.options.recording->overlay);

    // --record comes last on purpose: the options that depend on it may stand before it, so the
    // parser can check such needs only after reading all arguments.
    const SParsedCommandLine withSequence =
        CCommandLine::parse({"--sequence", "cam.json", "--fps", "12.5", "--overlay", "--record", "d"});
    ASSERT_EQ(withSequence.action, ECommandLineAction::Run) << withSequence.error;
    ASSERT_TRUE(withSequence.options.recording);
    EXPECT_EQ(withSequence.options.recording->sequenceFile, "cam.json");
    // With a sequence alone the frame count stays unset, which is different from a count of 0; the
    // parser rejects 0.
    EXPECT_FALSE(withSequence.options.recording->frameCount);
    EXPECT_DOUBLE_EQ(withSequence.options.recording->framesPerSecond, 12.5);
    EXPECT_TRUE(withSequence.options.recording->overlay);
}

// The first call gives only the duration and shows the defaults, the second gives everything and
// puts --benchmark after the options that need it.
TEST(CCommandLineTest, BenchmarkOptions) {
    const SParsedCommandLine plain = CCommandLine::parse({"--benchmark", "2.5"});
    ASSERT_EQ(plain.action, ECommandLineAction::Run) << plain.error;
    ASSERT_TRUE(plain.options.benchmark);
    EXPECT_DOUBLE_EQ(plain.options.benchmark->seconds, 2.5);
    EXPECT_EQ(plain.options.benchmark->file, "benchmark.csv");
    // No sequence is an empty name here, not an unset value.
    EXPECT_EQ(plain.options.benchmark->sequenceFile, "");
    EXPECT_FALSE(plain.options.recording);

    const SParsedCommandLine full = CCommandLine::parse(
        {"--sequence", "cam.json", "--benchmark-file=out/b.csv", "--benchmark", "10", "--animations=off"});
    ASSERT_EQ(full.action, ECommandLineAction::Run) << full.error;
    ASSERT_TRUE(full.options.benchmark);
    EXPECT_EQ(full.options.benchmark->file, "out/b.csv");
    // --sequence serves both modes: with --benchmark its file ends up in the benchmark options,
    // with --record in the recording options.
    EXPECT_EQ(full.options.benchmark->sequenceFile, "cam.json");
    EXPECT_FALSE(full.options.animations);
}

// Both requests are reported as actions, so parsing itself prints nothing that the test would have
// to capture.
TEST(CCommandLineTest, HelpAndVersion) {
    EXPECT_EQ(CCommandLine::parse({"--help"}).action, ECommandLineAction::ShowHelp);
    // Help wins over what follows, even a bad option.
    EXPECT_EQ(CCommandLine::parse({"--fog", "1", "--help", "--bogus"}).action, ECommandLineAction::ShowHelp);
    EXPECT_EQ(CCommandLine::parse({"--version"}).action, ECommandLineAction::ShowVersion);
    // Only the start is checked, name and space, so the test does not change with the version
    // number.
    EXPECT_EQ(CCommandLine::version().rfind("ostrel ", 0), 0u);

    const std::string usage = CCommandLine::usage();
    // Each entry is the option with its value placeholder exactly as the help prints it. The list
    // is kept by hand, so a new option has to be added here to be covered.
    for (const char* option : {"--config FILE",
                               "--scene FILE",
                               "--renderer deferred|forward",
                               "--size WIDTHxHEIGHT",
                               "--fog 0|1|2|3",
                               "--fxaa on|off",
                               "--dof on|off",
                               "--display-mode 0..6",
                               "--ssao on|off",
                               "--bloom on|off",
                               "--exposure X",
                               "--no-watch",
                               "--record DIR",
                               "--fps N",
                               "--frames N",
                               "--sequence FILE",
                               "--overlay",
                               "--overwrite",
                               "--vsync on|off",
                               "--fullscreen",
                               "--shadow-budget MB",
                               "--asset-root DIR",
                               "--animations on|off",
                               "--benchmark SECONDS",
                               "--benchmark-file FILE",
                               "--help",
                               "--version"}) {
        // The line break and two spaces before the name tie the match to the start of a help line,
        // so a mention inside another option's description does not count. The space after it
        // makes sure that the whole placeholder matched: --display-mode 0..6 would not be
        // satisfied by a longer range such as 0..60.
        EXPECT_NE(usage.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    }
}

// The render options' lines of the help text, between --size and --vsync, word for word.
TEST(CCommandLineTest, RenderOptionHelpLines) {
    const std::string usage = CCommandLine::usage();
    // Spaces count too: the descriptions must line up in one column. The text ends with the start
    // of the --vsync line, so no line can slip in after --exposure unnoticed.
    const std::string lines =
        "  --fog 0|1|2|3                 fog kind at start: none, linear, exponential, exponential-squared\n"
        "  --fxaa on|off                 FXAA at start (default on)\n"
        "  --dof on|off                  depth of field at start (default on)\n"
        "  --display-mode 0..6           displayed image at start: final, diffuse/glow, depth, normal/specular, light, "
        "ambient occlusion, light count per tile\n"
        "  --ssao on|off                 screen-space ambient occlusion at start (default on)\n"
        "  --bloom on|off                bloom at start (default off)\n"
        "  --exposure X                  exposure, instead of [renderer] exposure (default 1)\n"
        "  --vsync on|off";
    // The phrase searched in front is the end of the line before --fog, which fixes where the
    // block begins. A render option added at either end or in between therefore needs its line
    // here.
    EXPECT_NE(usage.find("instead of the configured one\n" + lines), std::string::npos) << usage;
}

// One row of the error table: the arguments and the part of the message that differs from case to
// case. The program name in front and the hint at the end are added by the test.
struct SBadCase {
    // One string per argument, already split as a shell would do it, so an empty or blank-led
    // value can be written directly.
    Arguments arguments;
    // Has no full stop at its end, since the test adds it together with the hint.
    std::string error;
};

// Adds nothing to the fixture; it only gives each row its own test, so one wrong message does not
// hide the others.
class CCommandLineErrorTest : public ::testing::TestWithParam<SBadCase> {};

// All failures share one form. For --bogus the full text is: ostrel: unknown option --bogus. Try
// 'ostrel --help'.
TEST_P(CCommandLineErrorTest, FailsWithOneLineNamingTheCulprit) {
    const SParsedCommandLine parsed = CCommandLine::parse(GetParam().arguments);
    EXPECT_EQ(parsed.action, ECommandLineAction::Fail);
    // Compares the whole line, so a second problem appended to the first would also fail the test.
    EXPECT_EQ(parsed.error, "ostrel: " + GetParam().error + ". Try 'ostrel --help'.");
}

// Numbers are tested just outside their limits: 16385 for a size, 0.015 and 64.5 for exposure,
// 1001 for --fps, 11 for the shadow budget. A value must match as a whole and in lower case, so
// 1a, 64MB, a leading space and ON all fail. An argument starting with two dashes is never taken
// as a value, as in --scene --fog, while -5x7 and -1 are read and then rejected. An empty string
// is a wrong value, not a missing one. The last rows hold good values in combinations that are
// incomplete or exclude each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, CCommandLineErrorTest,
    ::testing::Values(
        SBadCase{{"--bogus"}, "unknown option --bogus"}, SBadCase{{"--bogus=1"}, "unknown option --bogus"},
        SBadCase{{"scene.json"}, "unexpected argument 'scene.json'"},
        SBadCase{{"--scene"}, "option --scene needs a value (FILE)"},
        SBadCase{{"--scene", "--fog", "1"}, "option --scene needs a value (FILE)"},
        SBadCase{{"--config", ""}, "invalid value '' for --config: expected a file name"},
        SBadCase{{"--renderer", "Deferred"}, "invalid value 'Deferred' for --renderer: expected deferred or forward"},
        SBadCase{{"--size", "1280"}, "invalid value '1280' for --size: expected WIDTHxHEIGHT, each 1 to 16384"},
        SBadCase{{"--size", "0x720"}, "invalid value '0x720' for --size: expected WIDTHxHEIGHT, each 1 to 16384"},
        SBadCase{{"--size", "-5x7"}, "invalid value '-5x7' for --size: expected WIDTHxHEIGHT, each 1 to 16384"},
        SBadCase{{"--size", "640x480x2"},
                 "invalid value '640x480x2' for --size: expected WIDTHxHEIGHT, each 1 to 16384"},
        SBadCase{{"--size", "16385x1"}, "invalid value '16385x1' for --size: expected WIDTHxHEIGHT, each 1 to 16384"},
        SBadCase{{"--fog", "4"}, "invalid value '4' for --fog: expected 0, 1, 2 or 3"},
        SBadCase{{"--fog", "1a"}, "invalid value '1a' for --fog: expected 0, 1, 2 or 3"},
        SBadCase{{"--fxaa", "yes"}, "invalid value 'yes' for --fxaa: expected on or off"},
        SBadCase{{"--dof", "ON"}, "invalid value 'ON' for --dof: expected on or off"},
        SBadCase{{"--display-mode", "7"}, "invalid value '7' for --display-mode: expected 0, 1, 2, 3, 4, 5 or 6"},
        SBadCase{{"--display-mode", " 1"}, "invalid value ' 1' for --display-mode: expected 0, 1, 2, 3, 4, 5 or 6"},
        SBadCase{{"--ssao", "1"}, "invalid value '1' for --ssao: expected on or off"},
        SBadCase{{"--bloom", "On"}, "invalid value 'On' for --bloom: expected on or off"},
        SBadCase{{"--exposure", "0"}, "invalid value '0' for --exposure: expected a number from 0.015625 (1/64) to 64"},
        SBadCase{{"--exposure", "-1"},
                 "invalid value '-1' for --exposure: expected a number from 0.015625 (1/64) to 64"},
        SBadCase{{"--exposure", "nan"},
                 "invalid value 'nan' for --exposure: expected a number from 0.015625 (1/64) to 64"},
        SBadCase{{"--exposure", "1e99"},
                 "invalid value '1e99' for --exposure: expected a number from 0.015625 (1/64) to 64"},
        SBadCase{{"--exposure", "2x"},
                 "invalid value '2x' for --exposure: expected a number from 0.015625 (1/64) to 64"},
        SBadCase{{"--exposure", "1e-300"},
                 "invalid value '1e-300' for --exposure: expected a number from 0.015625 (1/64) to 64"},
        SBadCase{{"--exposure", "3.4e38"},
                 "invalid value '3.4e38' for --exposure: expected a number from 0.015625 (1/64) to 64"},
        SBadCase{{"--exposure", "0.015"},
                 "invalid value '0.015' for --exposure: expected a number from 0.015625 (1/64) to 64"},
        SBadCase{{"--exposure", "64.5"},
                 "invalid value '64.5' for --exposure: expected a number from 0.015625 (1/64) to 64"},
        SBadCase{{"--record", "d", "--frames", "0"},
                 "invalid value '0' for --frames: expected a whole number from 1 to 10000000"},
        SBadCase{{"--record", "d", "--frames", "2.5"},
                 "invalid value '2.5' for --frames: expected a whole number from 1 to 10000000"},
        SBadCase{{"--record", "d", "--frames", "3", "--fps", "0"},
                 "invalid value '0' for --fps: expected a number from 0.01 to 1000"},
        SBadCase{{"--record", "d", "--frames", "3", "--fps", "1e-300"},
                 "invalid value '1e-300' for --fps: expected a number from 0.01 to 1000"},
        SBadCase{{"--record", "d", "--frames", "3", "--fps", "inf"},
                 "invalid value 'inf' for --fps: expected a number from 0.01 to 1000"},
        SBadCase{{"--record", "d", "--frames", "3", "--fps", "1001"},
                 "invalid value '1001' for --fps: expected a number from 0.01 to 1000"},
        SBadCase{{"--overlay=yes"}, "option --overlay takes no value"},
        SBadCase{{"--vsync", "1"}, "invalid value '1' for --vsync: expected on or off"},
        SBadCase{{"--animations", "no"}, "invalid value 'no' for --animations: expected on or off"},
        SBadCase{{"--animations"}, "option --animations needs a value (on|off)"},
        SBadCase{{"--shadow-budget", "11"},
                 "invalid value '11' for --shadow-budget: expected a whole number of megabytes from 12 to 1048576"},
        SBadCase{{"--shadow-budget", "64MB"},
                 "invalid value '64MB' for --shadow-budget: expected a whole number of megabytes from 12 to 1048576"},
        SBadCase{{"--fullscreen=on"}, "option --fullscreen takes no value"},
        SBadCase{{"--frames", "3"}, "option --frames needs --record DIR"},
        SBadCase{{"--sequence", "cam.json", "--overlay"}, "option --overlay needs --record DIR"},
        SBadCase{{"--sequence", "cam.json"}, "option --sequence needs --record DIR or --benchmark SECONDS"},
        SBadCase{{"--benchmark", "0"},
                 "invalid value '0' for --benchmark: expected a number of seconds above 0, at most 86400"},
        SBadCase{{"--benchmark", "-3"},
                 "invalid value '-3' for --benchmark: expected a number of seconds above 0, at most 86400"},
        SBadCase{{"--benchmark", "ten"},
                 "invalid value 'ten' for --benchmark: expected a number of seconds above 0, at most 86400"},
        SBadCase{{"--benchmark", "nan"},
                 "invalid value 'nan' for --benchmark: expected a number of seconds above 0, at most 86400"},
        SBadCase{{"--benchmark-file", "b.csv"}, "option --benchmark-file needs --benchmark SECONDS"},
        SBadCase{{"--benchmark", "5", "--record", "d", "--frames", "3"},
                 "options --benchmark and --record cannot be combined"},
        SBadCase{{"--record", "d"}, "option --record needs --frames N or --sequence FILE"}));

} // namespace
