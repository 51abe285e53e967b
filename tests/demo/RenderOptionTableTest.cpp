/*
 * Pins down how render settings get their start values, how keys change them and how the overlay
 * line reports them. A start value comes from the command line if the option was given, else from
 * a valid configuration value, else the default or earlier value stays. The first two tests follow
 * this path through applyStartRenderSettings with INI files in a temporary directory. The last two
 * walk the rows of the option table and press key codes on them, so a row added to the table is
 * covered without a change here.
 */
#include "demo/RenderOptionTable.h"

#include "debug/CLogger.h"
#include "demo/CCommandLine.h"
#include "demo/CommandLineOptionTable.h"
#include "io/CIniReader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

TEST(RenderOptionTableTest, OnlyANumberWithinTheExposureRangeIsTaken) {
    // The refused texts fail in different ways: 2x and " 2" are not plain numbers, nan and inf are
    // not finite, 0.015 is just under 1/64 = 0.015625, and 3.4e38 still fits a float but is far
    // above 64.
    struct Case {
        // Null for a configuration without the key.
        const char* value;
        // The value 1.0 also marks a refused text, so a case whose valid text means 1 cannot be
        // added: a warning would be expected for it.
        float expected;
    };
    // The range ends (1/64 and 64) are taken; beyond them the frame is black or flat.
    const Case cases[] = {{nullptr, 1.0f},  {"2.5", 2.5f},    {"0.125", 0.125f}, {"0.015625", 0.015625f},
                          {"64", 64.0f},    {"0", 1.0f},      {"-2", 1.0f},      {"nan", 1.0f},
                          {"inf", 1.0f},    {"1e99", 1.0f},   {"2x", 1.0f},      {" 2", 1.0f},
                          {"1e-300", 1.0f}, {"3.4e38", 1.0f}, {"0.015", 1.0f},   {"64.5", 1.0f}};
    ScopedTempDir dir;
    for (const Case& entry : cases) {
        const std::string value = entry.value != nullptr ? entry.value : "";
        SCOPED_TRACE(value);
        dir.writeFile("demo.ini", entry.value != nullptr ? "[renderer]\nexposure=" + value + "\n" : "[renderer]\n");
        CIniReader config;
        ASSERT_TRUE(config.load("demo.ini"));
        // Starts after the file is loaded, so only messages from applying the settings are
        // counted.
        LogCapture log;
        SRenderSettings settings;
        applyStartRenderSettings(settings, SCommandLineOptions{}, config, LOG_SITE("OstrelDemo::applyStartSettings"));
        EXPECT_EQ(settings.exposure, entry.expected);
        // A configuration without the key ends at 1.0 as well, but silently, so the null case does
        // not count as refused.
        const bool refused = entry.value != nullptr && entry.expected == 1.0f;
        EXPECT_EQ(
            log.contains("Warning", "OstrelDemo::applyStartSettings",
                         "Invalid value " + value + " for exposure in section renderer, the default 1.0 is used."),
            refused)
            << log.dump();
        EXPECT_EQ(log.entries().size(), refused ? 1u : 0u) << log.dump();
    }
}

// An option given on the command line wins over the configuration, whose value is then not even checked; options
// not given keep the configured value or the default.
TEST(RenderOptionTableTest, TheCommandLineWinsOverTheConfiguration) {
    ScopedTempDir dir;
    dir.writeFile("demo.ini", "[renderer]\nexposure=junk\n");
    CIniReader config;
    ASSERT_TRUE(config.load("demo.ini"));
    const SParsedCommandLine parsed = CCommandLine::parse({"--exposure", "4", "--fog", "2", "--bloom", "on"});
    ASSERT_EQ(parsed.action, ECommandLineAction::Run) << parsed.error;
    LogCapture log;
    SRenderSettings settings;
    // Set before the call, so the check below shows that an option not given leaves the field
    // alone.
    settings.fxaa = false;
    applyStartRenderSettings(settings, parsed.options, config, LOG_SITE("OstrelDemo::applyStartSettings"));
    EXPECT_TRUE(log.entries().empty()) << log.dump();
    EXPECT_EQ(settings.exposure, 4.0f);
    EXPECT_EQ(settings.fogType, EFogType::Exponential);
    EXPECT_TRUE(settings.bloom);
    EXPECT_FALSE(settings.fxaa) << "not given: kept";

    dir.writeFile("other.ini", "[renderer]\nexposure=0.5\n");
    CIniReader other;
    ASSERT_TRUE(other.load("other.ini"));
    // The same settings object is used again: without --exposure the configured 0.5 replaces the 4
    // from the first call.
    applyStartRenderSettings(settings, CCommandLine::parse({"--fog", "0"}).options, other,
                             LOG_SITE("OstrelDemo::applyStartSettings"));
    EXPECT_EQ(settings.exposure, 0.5f);
    EXPECT_EQ(settings.fogType, EFogType::None);
}

TEST(RenderOptionTableTest, OverlayShowsTheKeysAndTheirValues) {
    SRenderSettings settings;
    EXPECT_EQ(renderOptionOverlay(settings), "O occlusion on, L bloom off, K cascades off, -/= exposure 1.00");
    settings.ambientOcclusion = false;
    settings.bloom = true;
    settings.showCascades = true;
    // 1/64 is 0.015625, which two decimals show as 0.02.
    settings.exposure = 1.0f / 64.0f;
    EXPECT_EQ(renderOptionOverlay(settings), "O occlusion off, L bloom on, K cascades on, -/= exposure 0.02");
}

// A row that reuses another's key, option or configuration key would shadow it.
TEST(RenderOptionTableTest, KeysOptionsAndConfigurationKeysAreEachUsedOnce) {
    std::set<int> keys;
    // Holds option names, labels and "[section] key" texts together, so a label equal to a
    // command-line name fails too.
    std::set<std::string> names;
    for (const SCommandLineOption& option : commandLineOptionTable()) {
        EXPECT_TRUE(names.insert(option.name).second) << option.name;
    }
    for (const CRenderOption& option : renderOptionTable()) {
        SCOPED_TRACE(option.getLabel());
        SRenderSettings settings;
        int ownKeys = 0;
        for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
            // The result tells whether the row reacts to the key, so trying the whole range of key
            // codes finds its keys without a list of them here.
            if (option.press(key, settings)) {
                ++ownKeys;
                EXPECT_TRUE(keys.insert(key).second) << key;
            }
        }
        EXPECT_GE(ownKeys, 1);
        EXPECT_TRUE(names.insert(option.getLabel()).second);
        if (!option.getOptionName().empty()) {
            // The first loop put the command-line names in, so a count of 1 means the row's option
            // really exists there.
            EXPECT_EQ(names.count(option.getOptionName()), 1u) << "on the command line";
        }
        if (!option.getConfigKey().empty()) {
            EXPECT_TRUE(names.insert("[" + option.getConfigSection() + "] " + option.getConfigKey()).second);
        }
    }
}

// What the settings panel offers as a row's range holds the default and everything its keys step to.
TEST(RenderOptionTableTest, DefaultsAndKeyStepsStayWithinTheRange) {
    for (const CRenderOption& option : renderOptionTable()) {
        SCOPED_TRACE(option.getLabel());
        SRenderSettings settings;
        EXPECT_LT(option.getLow(), option.getHigh());
        for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
            // The range is checked before a press, so the result of one press is checked in the
            // next round. The settings carry over from key to key, and a key the row does not take
            // ends its rounds after one check.
            for (int press = 0; press < 40; ++press) {
                EXPECT_GE(option.get(settings), option.getLow());
                EXPECT_LE(option.get(settings), option.getHigh());
                if (!option.press(key, settings)) {
                    break;
                }
            }
        }
    }
}

} // namespace
