/*
 * Drives the log macros and checks what reaches standard output, the log file and, through
 * LogCapture, the listeners. The console shows only level and message, while the file and the
 * listeners also get the source position. The remaining cases cover a site handed over by a
 * caller, the base name of a path and the format of the time stamp.
 */
#include "debug/CLogger.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::LogCapture;
using testing_support::readFile;
using testing_support::ScopedTempDir;

namespace {

// The log file can be opened once per process, so every file expectation lives in this one test.
TEST(CLoggerTest, WritesConsoleFileAndListenersAndRefusesASecondLogFile) {
    ScopedTempDir dir;
    LogCapture capture;
    ASSERT_TRUE(CLogger::initLogFile("first.log"));

    // A message keeps at most 4999 characters, so these 6000 arrive cut to 4999 in all three
    // outputs.
    const std::string longText(6000, 'x');
    testing::internal::CaptureStdout();
    // LOG_INFO must stay on the very next line and LOG_ERROR right below it, since the expected
    // texts use line and line + 1.
    const int line = __LINE__ + 1;
    LOG_INFO("Test::function", "Initializing application window.");
    LOG_ERROR("Test::long", "%s", longText.c_str());
    const std::string console = testing::internal::GetCapturedStdout();

    const std::string cut(4999, 'x');
    EXPECT_EQ(console, "Info: Initializing application window.\nError: " + cut + "\n");

    const std::string expectedFile =
        "Info [CLoggerTest.cpp:" + std::to_string(line) + ", Test::function]: Initializing application window.\n" +
        "Error [CLoggerTest.cpp:" + std::to_string(line + 1) + ", Test::long]: " + cut + "\n";
    EXPECT_EQ(readFile("first.log"), expectedFile);

    // The capture existed before initLogFile ran, so exactly two entries also mean that the
    // successful start logged nothing.
    ASSERT_EQ(capture.entries().size(), 2u);
    EXPECT_EQ(capture.entries()[1].message, cut);
    EXPECT_EQ(capture.entries()[0].file, "CLoggerTest.cpp");
    EXPECT_EQ(capture.entries()[0].line, line);

    capture.clear();
    EXPECT_FALSE(CLogger::initLogFile("second.log"));
    EXPECT_TRUE(capture.contains("Warning", "CLogger::initLogFile",
                                 "Multiple logger initialization calls are invalid and will be ignored."));
    LOG_INFO("Test::function", "after");
    EXPECT_NE(readFile("first.log").find("Test::function]: after\n"), std::string::npos);
    // An empty result shows that the refused name received none of the later output.
    EXPECT_EQ(readFile("second.log"), "");
}

// A helper logging on its caller's behalf names the caller's file, line and function, not its own.
void logForCaller(const SLogSite& site) {
    LOG_WARNING_AT(site, "for %s", "the caller");
}

TEST(CLoggerTest, SiteLinesNameTheCallersFileLineAndFunction) {
    LogCapture capture;
    const int line = __LINE__ + 1;
    logForCaller(LOG_SITE("Caller::method"));
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].file, "CLoggerTest.cpp");
    EXPECT_EQ(capture.entries()[0].line, line);
    EXPECT_TRUE(capture.contains("Warning", "Caller::method", "for the caller"));
}

TEST(CLoggerTest, BaseNameTakesTextAfterLastSeparatorOfEitherKind) {
    EXPECT_STREQ(sourceBaseName("/a/b\\c/File.cpp"), "File.cpp");
    EXPECT_STREQ(sourceBaseName("C:\\src\\debug\\CLogger.cpp"), "CLogger.cpp");
    EXPECT_STREQ(sourceBaseName("plain.cpp"), "plain.cpp");
}

TEST(CLoggerTest, TimestampIsFourteenDigits) {
    const std::string stamp = getTimestamp();
    ASSERT_EQ(stamp.size(), 14u);
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
    // Holds for a stamp that leads with a four-digit year from 2000 to 2099.
    EXPECT_EQ(stamp.substr(0, 2), "20");
}

} // namespace
