#pragma once

#include "io/CFileWatcher.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CResourceManager;

// Live editing: watches every file the resource manager read and, once per frame on the main thread, reloads
// the files whose changes have settled. The watcher's thread only collects; all loading and GL work happen here.
class CResourceReloader {
public:
    explicit CResourceReloader(CResourceManager& resourceManager,
                               std::chrono::milliseconds debounce = CFileWatcher::kDefaultDebounce);
    // Watches the manager's files when watching is on, saying which; null when it is off.
    static std::unique_ptr<CResourceReloader> start(CResourceManager& resourceManager, bool watching);
    CResourceReloader(const CResourceReloader&) = delete;
    CResourceReloader& operator=(const CResourceReloader&) = delete;

    // Watches files read since the last call, then reloads the settled batch of changes, if any.
    void update();
    std::size_t getWatchedFileCount() const { return watchedFileCount; }

private:
    void watchNewSourceFiles();

    CResourceManager& resourceManager;
    CFileWatcher watcher;
    std::size_t watchedFileCount = 0;
    std::vector<std::string> changedFiles;
};
