#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using testing_support::readFile;

namespace {

// A log file line prints the source file's base name beside the function name, so a function literal
// ("Class::method") written in a source file must name that file's class. A class spread over several files, or a
// helper that logs under its caller's name from its own file, breaks this; the caller's site (LOG_SITE) keeps it.
std::vector<std::string> functionNamesOfOtherClasses(const std::filesystem::path& source) {
    static const std::regex functionLiteral("\"([A-Z][A-Za-z0-9_]*)::[a-z][A-Za-z0-9_]*\"");
    const std::string text = readFile(source.string());
    const std::string fileClass = source.stem().string();
    std::vector<std::string> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), functionLiteral); match != std::sregex_iterator();
         ++match) {
        if ((*match)[1].str() != fileClass) {
            found.push_back((*match)[0].str());
        }
    }
    return found;
}

TEST(LogSiteSourceTest, EveryFunctionNameInASourceFileNamesThatFilesClass) {
    const std::filesystem::path sources = std::filesystem::path(OSTREL_SOURCE_DIR) / "src";
    std::size_t scanned = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        ++scanned;
        for (const std::string& name : functionNamesOfOtherClasses(entry.path())) {
            ADD_FAILURE() << entry.path().lexically_relative(sources).string() << " logs under " << name;
        }
    }
    EXPECT_GT(scanned, 100u);
}

} // namespace
