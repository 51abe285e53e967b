/*
 * Checks the table that ties file names to records and their ids. A record is added first and then
 * given a name by enterFile; lookups go by name or, in one mode, also by file identity. Names
 * entered this way also appear in a source list that is handed to the store and read by the tests.
 */
#include "resource/core/CResourceStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using testing_support::ScopedTempDir;

namespace {

TEST(CResourceStoreTest, FindsAFileUnderAnotherSpellingOnlyWhenAskedTo) {
    ScopedTempDir dir;
    dir.writeFile("sub/mesh.obj", "v 0 0 0\n");
    const struct {
        EFileMatch match;
        bool foundAsOtherSpelling;
    } cases[] = {{EFileMatch::Name, false}, {EFileMatch::NameOrSameFile, true}};
    for (const auto& testCase : cases) {
        CSourceFileList sources;
        CResourceStore<SMeshData> store(sources, testCase.match);
        const ResourceId id = store.add(SMeshData{});
        store.enterFile("sub/mesh.obj", id);

        ResourceId found = kInvalidResourceId;
        EXPECT_TRUE(store.findFile("sub/mesh.obj", found));
        EXPECT_EQ(found, id);
        // Reset so that the id from the lookup before cannot pass for a result of the next one.
        found = kInvalidResourceId;
        EXPECT_EQ(store.findFile("sub/../sub/./mesh.obj", found), testCase.foundAsOtherSpelling);
        EXPECT_EQ(found, testCase.foundAsOtherSpelling ? id : kInvalidResourceId);
        // A spelling found by identity is a name of its own from then on, for reloads and the watcher.
        EXPECT_EQ(store.findByName("sub/../sub/./mesh.obj", found), testCase.foundAsOtherSpelling);
        const std::vector<std::string> expected =
            testCase.foundAsOtherSpelling ? std::vector<std::string>{"sub/mesh.obj", "sub/../sub/./mesh.obj"}
                                          : std::vector<std::string>{"sub/mesh.obj"};
        EXPECT_EQ(sources.files(), expected);
    }
}

TEST(CResourceStoreTest, AFileNotThereIsFoundByItsNameOnly) {
    ScopedTempDir dir;
    CSourceFileList sources;
    CResourceStore<std::string> store(sources, EFileMatch::NameOrSameFile);
    // No file is written in this test. Identity needs a file on disk to compare, so ./gone.txt is
    // a miss, and the miss adds nothing to the source list.
    store.enterFile("gone.txt", store.add("text"));

    ResourceId found = kInvalidResourceId;
    EXPECT_TRUE(store.findFile("gone.txt", found));
    EXPECT_FALSE(store.findFile("./gone.txt", found));
    EXPECT_EQ(sources.files(), std::vector<std::string>{"gone.txt"});
}

TEST(CResourceStoreTest, IdsAreNotReusedAfterARecordIsErased) {
    CSourceFileList sources;
    CResourceStore<std::string> store(sources, EFileMatch::Name);
    EXPECT_EQ(store.add("a"), 0);
    store.erase(0);
    EXPECT_EQ(store.find(0), nullptr);
    // Reusing 0 would let an id held from before the erase lead to a different record, so
    // numbering goes on at 1.
    EXPECT_EQ(store.add("b"), 1);
    ASSERT_NE(store.find(1), nullptr);
    EXPECT_EQ(*store.find(1), "b");
}

} // namespace
