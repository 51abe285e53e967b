#include "io/CFileWatcher.h"

#include "io/CInotifyChangeSource.h"
#include "io/CModificationTimeChangeSource.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::ScopedTempDir;

struct SourceKind {
    const char* name;
    std::function<std::unique_ptr<IFileChangeSource>()> make;
};

void PrintTo(const SourceKind& kind, std::ostream* out) {
    *out << kind.name;
}

// Every behaviour holds for inotify and for the modification-time check that replaces it.
class FileWatcherTest : public ::testing::TestWithParam<SourceKind> {
protected:
    std::unique_ptr<CFileWatcher> makeWatcher(std::chrono::milliseconds debounce = 200ms) const {
        return std::make_unique<CFileWatcher>(GetParam().make(), debounce);
    }

    // Asks once per few milliseconds, as the frame loop does, until a batch comes or the time is up.
    static std::vector<std::string> nextBatch(CFileWatcher& watcher, std::chrono::milliseconds patience = 3000ms) {
        std::vector<std::string> batch;
        const Clock::time_point end = Clock::now() + patience;
        while (Clock::now() < end) {
            watcher.takeSettledChanges(batch);
            if (!batch.empty()) {
                std::sort(batch.begin(), batch.end());
                return batch;
            }
            std::this_thread::sleep_for(5ms);
        }
        return batch;
    }

    ScopedTempDir dir;
};

TEST_P(FileWatcherTest, ReleasesOneBatchOnlyAfterNoWatchedFileChangedForTheDebounceInterval) {
    dir.writeFile("shaders/a.glsl", "a");
    dir.writeFile("b.txt", "b");
    const auto watcher = makeWatcher(400ms);
    ASSERT_TRUE(watcher->watch("shaders/a.glsl"));
    ASSERT_TRUE(watcher->watch("b.txt"));
    ASSERT_TRUE(watcher->watch("shaders/a.glsl"));

    // A save in several steps, then another file while the first is still settling: the wait starts again.
    dir.writeFile("shaders/a.glsl", "a1");
    dir.writeFile("shaders/a.glsl", "a12");
    std::this_thread::sleep_for(200ms);
    dir.writeFile("b.txt", "b1");
    const Clock::time_point lastWrite = Clock::now();
    const std::vector<std::string> batch = nextBatch(*watcher);
    const Clock::duration waited = Clock::now() - lastWrite;

    EXPECT_EQ(batch, (std::vector<std::string>{"b.txt", "shaders/a.glsl"}));
    EXPECT_GE(waited, 390ms);
    EXPECT_TRUE(nextBatch(*watcher, 500ms).empty());
}

TEST_P(FileWatcherTest, RenameOntoAWatchedFileIsAChangeOfThatFileOnly) {
    dir.writeFile("data/shader/x.ini", "old");
    const auto watcher = makeWatcher();
    ASSERT_TRUE(watcher->watch("data/shader/x.ini"));

    // How many editors save: write a temporary file beside the original, then rename it onto the name.
    dir.writeFile("data/shader/x.ini.swp", "new");
    ASSERT_EQ(std::rename("data/shader/x.ini.swp", "data/shader/x.ini"), 0);

    EXPECT_EQ(nextBatch(*watcher), (std::vector<std::string>{"data/shader/x.ini"}));
    EXPECT_TRUE(nextBatch(*watcher, 500ms).empty());
}

TEST_P(FileWatcherTest, DeletionAndRecreationAreEachReported) {
    dir.writeFile("top.png", "1");
    const auto watcher = makeWatcher();
    ASSERT_TRUE(watcher->watch("top.png"));

    ASSERT_EQ(std::remove("top.png"), 0);
    EXPECT_EQ(nextBatch(*watcher), (std::vector<std::string>{"top.png"}));

    dir.writeFile("top.png", "2");
    EXPECT_EQ(nextBatch(*watcher), (std::vector<std::string>{"top.png"}));
}

// Some tools replace a folder: they move it away and copy it back. The new folder is watched from then on.
TEST_P(FileWatcherTest, AReplacedFolderIsWatchedAgain) {
    dir.writeFile("shaders/a.glsl", "1");
    const auto watcher = makeWatcher(100ms);
    ASSERT_TRUE(watcher->watch("shaders/a.glsl"));

    ASSERT_EQ(std::rename("shaders", "shaders.old"), 0);
    dir.writeFile("shaders/a.glsl", "2");
    EXPECT_EQ(nextBatch(*watcher), (std::vector<std::string>{"shaders/a.glsl"}));
    // On a slow machine the new folder's events may come in more than one batch; they all name the same file as the
    // old folder's would, so they are let pass before the old folder is written.
    while (!nextBatch(*watcher, 500ms).empty()) {
    }
    dir.writeFile("shaders.old/a.glsl", "old folder");
    EXPECT_TRUE(nextBatch(*watcher, 500ms).empty()) << "the old folder is no longer watched";

    dir.writeFile("shaders/a.glsl", "3");
    EXPECT_EQ(nextBatch(*watcher), (std::vector<std::string>{"shaders/a.glsl"}));
}

TEST_P(FileWatcherTest, AFileMadeReadableAgainIsReported) {
    dir.writeFile("texture.png", "1");
    const auto watcher = makeWatcher(100ms);
    ASSERT_TRUE(watcher->watch("texture.png"));

    ASSERT_EQ(chmod("texture.png", 0), 0);
    EXPECT_EQ(nextBatch(*watcher), (std::vector<std::string>{"texture.png"}));
    ASSERT_EQ(chmod("texture.png", 0644), 0);
    EXPECT_EQ(nextBatch(*watcher), (std::vector<std::string>{"texture.png"}));
}

TEST_P(FileWatcherTest, DestructionStopsTheThreadPromptly) {
    auto watcher = makeWatcher();
    ASSERT_TRUE(watcher->isRunning());
    std::this_thread::sleep_for(50ms);
    const Clock::time_point start = Clock::now();
    watcher.reset();
    EXPECT_LT(Clock::now() - start, 500ms);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FileWatcherTest,
    ::testing::Values(SourceKind{"inotify", [] { return std::make_unique<CInotifyChangeSource>(); }},
                      SourceKind{"modificationTime", [] { return std::make_unique<CModificationTimeChangeSource>(); }}),
    [](const ::testing::TestParamInfo<SourceKind>& info) { return std::string(info.param.name); });

} // namespace
