/*
 * Checks that a reloader notices edits on disk and has the manager reload them, which the
 * manager's listener then hears of. The test edits a material file, waits for its Changed
 * notification, and then edits a texture that came into use through that very reload.
 */
#include "resource/core/CResourceReloader.h"

#include "resource/core/CResourceManager.h"
#include "resource/core/PngFixture.h"
#include "resource/core/RecordingListener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using resource_testing::Notification;
using resource_testing::RecordingListener;
using resource_testing::writeRgbPng;
using testing_support::ScopedTempDir;

namespace {

using namespace std::chrono_literals;

// Updates once per few milliseconds, as the frame loop does, until the notification arrives or time is up.
bool updateUntilNotified(CResourceReloader& reloader, const RecordingListener& listener, const Notification& expected) {
    // The 3 seconds bound a failing run; a hit returns at once.
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end) {
        reloader.update();
        const auto& seen = listener.notifications;
        // The whole record is searched and is not cleared between waits, so the expected entry
        // must be one that earlier steps cannot have produced.
        if (std::find(seen.begin(), seen.end(), expected) != seen.end()) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST(CResourceReloaderTest, ReloadsChangedFilesAndWatchesFilesReadLater) {
    ScopedTempDir dir;
    ASSERT_TRUE(writeRgbPng("red.png", {255, 0, 0}));
    ASSERT_TRUE(writeRgbPng("green.png", {0, 255, 0}));
    dir.writeFile("wall.ini", "[diffuse]\nfile=red.png\n");
    CResourceManager manager;
    RecordingListener listener;
    const ResourceId material = manager.loadMaterial("wall.ini");
    manager.addResourceListener(&listener);
    CResourceReloader reloader(manager, 50ms);
    // The two are the material file and the red texture; green.png exists, but the manager has not
    // read it yet.
    EXPECT_EQ(reloader.getWatchedFileCount(), 2u);

    dir.writeFile("wall.ini", "[diffuse]\nfile=green.png\n");
    ASSERT_TRUE(updateUntilNotified(reloader, listener,
                                    {EResourceType::Material, material, EResourceEvent::Changed, &manager}));

    // The texture the material names now was first read by that reload.
    const ResourceId green = manager.loadImage("green.png", EColorFormat::RGB);
    // This edit is noticed only if the reloader has taken up the file since it was built, when it
    // watched two others.
    ASSERT_TRUE(writeRgbPng("green.png", {0, 128, 0}));
    EXPECT_TRUE(
        updateUntilNotified(reloader, listener, {EResourceType::Image, green, EResourceEvent::Changed, &manager}));
}

} // namespace
