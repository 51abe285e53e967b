/*
 * Checks that two readers, one for data files and one for JSON documents, report a failure once
 * and under the log site their caller hands them. The table pairs a failing read with the start of
 * its message, and one loop runs them all against a fresh log capture.
 */
#include "io/LoggedDataFile.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// A reader logs for its caller: the line carries the caller's file, line and function, not the reader's.
TEST(LoggedDataFileTest, ARefusedOrMissingFileIsLoggedAtTheCallersSite) {
    ScopedTempDir dir;
    std::filesystem::create_directory("folder");
    dir.writeFile("invalid.json", "{");
    // The site is made once, outside the lambdas, so the line logged later must be this one and
    // not the line of the read.
    const SLogSite site = LOG_SITE("Caller::read");
    std::string content;
    Json::Value root;
    const struct {
        const char* name;
        std::function<bool()> read;
        const char* messageStart;
    } cases[] = {
        {"missing", [&] { return readDataFileLogged("absent.txt", EDataFileKind::Mesh, site, "No %s.", content); },
         "No absent.txt."},
        {"refused", [&] { return readDataFileLogged("folder", EDataFileKind::Mesh, site, "No %s.", content); },
         "The mesh file folder is not a regular file"},
        {"missing json", [&] { return loadJsonDocument("absent.json", EDataFileKind::Scene, site, root); },
         "Failed to open json file absent.json."},
        {"invalid json", [&] { return loadJsonDocument("invalid.json", EDataFileKind::Scene, site, root); },
         "Failed to load scene file invalid.json with error "},
    };
    for (const auto& testCase : cases) {
        LogCapture log;
        EXPECT_FALSE(testCase.read()) << testCase.name;
        // Exactly one entry: a reader that logged the cause and then the failure would give two.
        // The assertion also guards the front() below.
        ASSERT_EQ(log.entries().size(), 1u) << testCase.name << "\n" << log.dump();
        const testing_support::LogEntry& entry = log.entries().front();
        EXPECT_EQ(entry.level, "Error");
        EXPECT_EQ(entry.file, "LoggedDataFileTest.cpp");
        EXPECT_EQ(entry.line, site.line);
        EXPECT_EQ(entry.function, "Caller::read");
        // rfind from position 0 can match only at the start, so this is a prefix test that leaves
        // the parser's own wording open.
        EXPECT_EQ(entry.message.rfind(testCase.messageStart, 0), 0u) << entry.message;
    }
}

} // namespace
