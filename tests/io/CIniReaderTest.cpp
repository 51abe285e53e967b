/*
 * Checks an ini reader against one sample text that packs the odd cases of the dialect together.
 * Each test writes its files through a ScopedTempDir and loads them by bare relative name, so the
 * directory object has to exist before the first load. The lookups pin down how lines split into
 * sections, keys and raw values, how integers are taken from those values, and that a failed load
 * drops what an earlier one stored.
 */
#include "io/CIniReader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::ScopedTempDir;

namespace {

// The second [window] header reopens the first section, so the later height of 600 replaces 768.
// The carriage return after the first header must not join the section name, or the lookup of
// width would miss.
const char* const kIni = "top=level\n"
                         "[window]\r\n"
                         "width=1024\n"
                         "height=768\n"
                         "title=a=b\n"
                         "# comment=ignored\n"
                         "#\n"
                         ";semi=colon\n"
                         "  \n"
                         "key = spaced\n"
                         "noequals\n"
                         "trailing=1024abc\n"
                         "letters=abc\n"
                         "huge=99999999999\n"
                         "negative= -12\n"
                         "[extra] anything after\n"
                         "x=1\n"
                         "[open\n"
                         "y=2\n"
                         "[window]\n"
                         "height=600\n"
                         "last=no newline";

struct Lookup {
    const char* section;
    const char* key;
    bool present;
    const char* value;
};

TEST(CIniReaderTest, ReadsTheDialectLiterally) {
    ScopedTempDir dir;
    dir.writeFile("test.ini", kIni);
    CIniReader reader;
    ASSERT_TRUE(reader.load("test.ini"));

    // Spaces around the equals sign are kept: "key = spaced" is stored under "key " with the value
    // " spaced". A line without an equals sign is both key and value. A header ends at its first
    // closing bracket, or at the end of the line if it has none.
    const Lookup cases[] = {
        {"", "top", true, "level"},
        {"window", "width", true, "1024"},
        {"window", "title", true, "a=b"},
        {"window", "# comment", false, ""},
        {"window", ";semi", true, "colon"},
        {"window", "  ", true, "  "},
        {"window", "key ", true, " spaced"},
        {"window", "key", false, ""},
        {"window", "noequals", true, "noequals"},
        {"extra", "x", true, "1"},
        {"extra] anything after", "x", false, ""},
        {"open", "y", true, "2"},
        {"window", "height", true, "600"},
        {"window", "last", true, "no newline"},
        {"Window", "width", false, ""},
    };
    for (const Lookup& lookup : cases) {
        SCOPED_TRACE(std::string(lookup.section) + "/" + lookup.key);
        EXPECT_EQ(reader.hasValue(lookup.section, lookup.key), lookup.present);
        EXPECT_EQ(reader.getValue(lookup.section, lookup.key, "default"), lookup.present ? lookup.value : "default");
    }
}

TEST(CIniReaderTest, IntegerConversionFollowsStoiWithoutThrowing) {
    ScopedTempDir dir;
    dir.writeFile("test.ini", kIni);
    CIniReader reader;
    ASSERT_TRUE(reader.load("test.ini"));

    // Leading space is skipped and reading stops at the first character that is no digit, so "
    // -12" gives -12 and "1024abc" gives 1024. The fallback 7 stands for no digits, a number too
    // large for int, and a missing key.
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"width", 1024},   {"trailing", 1024}, {"letters", 7}, {"huge", 7},
                 {"negative", -12}, {"title", 7},       {"missing", 7}};
    for (const auto& entry : cases) {
        EXPECT_EQ(reader.getIntValue("window", entry.key, 7), entry.expected) << entry.key;
    }
}

TEST(CIniReaderTest, MissingFileOrDirectoryFailsAndEmptiesTheReader) {
    ScopedTempDir dir;
    dir.writeFile("test.ini", kIni);
    std::filesystem::create_directory("folder.ini");
    CIniReader reader;
    for (const char* path : {"absent.ini", "folder.ini"}) {
        SCOPED_TRACE(path);
        // Loaded again for each path, since the checks after the failed load prove nothing unless
        // the reader held values before it.
        ASSERT_TRUE(reader.load("test.ini"));
        ASSERT_TRUE(reader.hasValue("window", "width"));

        EXPECT_FALSE(reader.load(path));
        EXPECT_FALSE(reader.hasValue("window", "width"));
        EXPECT_FALSE(reader.hasValue("", "top"));
    }
}

} // namespace
