/*
 * Writes a small ini file for each case, loads it and checks what readConfiguredExposure makes of
 * the text. A refused value must give the default passed in and exactly one warning, while a
 * missing key gives the same default silently.
 */
#include "demo/ConfiguredSettings.h"

#include "io/CIniReader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

TEST(ConfiguredExposureTest, OnlyANumberWithinTheExposureRangeIsTaken) {
    struct Case {
        // Null for a configuration without the key.
        const char* value;
        // 1.0 stands for the default, so a row whose valid value is 1.0 would wrongly be taken as
        // refused below.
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
        // Begins after loading, so that only messages from reading the exposure are counted.
        LogCapture log;
        EXPECT_EQ(readConfiguredExposure(config, 1.0f), entry.expected);
        // The null row also expects 1.0 but has no value to complain about, hence the first
        // condition.
        const bool refused = entry.value != nullptr && entry.expected == 1.0f;
        EXPECT_EQ(
            log.contains("Warning", "OstrelDemo::applyStartSettings",
                         "Invalid value " + value + " for exposure in section renderer, the default 1.0 is used."),
            refused)
            << log.dump();
        EXPECT_EQ(log.entries().size(), refused ? 1u : 0u) << log.dump();
    }
}

} // namespace
