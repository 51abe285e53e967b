/*
 * Checks how text resources are tied to the files they were read from. Each test adds texts under
 * an id with their own file, a flag and an include list, then queries two views of that data: the
 * numbered files, which start with the text's own file, and the files whose change means the text
 * must be read again.
 */
#include "resource/core/CTextSources.h"

#include <gtest/gtest.h>

namespace {

using Files = std::vector<std::string>;

TEST(CTextSourcesTest, NumbersTheFileFirstAndEachIncludeByItsFirstAppearance) {
    CSourceFileList sourceFiles;
    CTextSources texts(sourceFiles);
    // The second light.glsl adds nothing, so the list becomes a.frag at 0, light.glsl at 1 and
    // brdf.glsl at 2.
    texts.add(3, "a.frag", true, {"light.glsl", "brdf.glsl", "light.glsl"});

    ASSERT_NE(texts.numberedFilesOf(3), nullptr);
    EXPECT_EQ(*texts.numberedFilesOf(3), (Files{"a.frag", "light.glsl", "brdf.glsl"}));
    EXPECT_EQ(texts.numberedFilesOf(4), nullptr);
    EXPECT_EQ(texts.find(3)->includeFiles, (Files{"light.glsl", "brdf.glsl"}));
    EXPECT_EQ(sourceFiles.files(), (Files{"light.glsl", "brdf.glsl"}));
}

TEST(CTextSourcesTest, ATextIsReadFromItsFileAndEveryIncludeEverTried) {
    CSourceFileList sourceFiles;
    CTextSources texts(sourceFiles);
    texts.add(0, "a.vert", true, {"common.glsl"});
    texts.add(1, "b.vert", false, {});
    // A failed read tried an include that is not there yet: creating it must read the text again.
    texts.addIncludeFiles(1, {"later.glsl"});

    EXPECT_EQ(texts.readFrom({"common.glsl"}), (std::set<ResourceId>{0}));
    // One file matches as an include of text 1, the other as the own file of text 0, so both ids
    // come back.
    EXPECT_EQ(texts.readFrom({"later.glsl", "a.vert"}), (std::set<ResourceId>{0, 1}));
    EXPECT_TRUE(texts.readFrom({"other.glsl"}).empty());
    EXPECT_EQ(texts.find(1)->includeFiles, Files{"later.glsl"});
    // Tried files do not number the text; only a successful read does.
    EXPECT_EQ(*texts.numberedFilesOf(1), Files{"b.vert"});
}

TEST(CTextSourcesTest, RenumberingAnswersThePreviousNumbersForARestore) {
    CSourceFileList sourceFiles;
    CTextSources texts(sourceFiles);
    texts.add(0, "a.vert", true, {"one.glsl"});

    const Files previous = texts.renumber(0, {"two.glsl"});
    EXPECT_EQ(previous, (Files{"a.vert", "one.glsl"}));
    EXPECT_EQ(*texts.numberedFilesOf(0), (Files{"a.vert", "two.glsl"}));
    texts.restoreNumbering(0, previous);
    EXPECT_EQ(*texts.numberedFilesOf(0), previous);
}

} // namespace
