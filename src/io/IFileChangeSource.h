#pragma once

#include <string>
#include <vector>

// Tells which watched files were written, renamed onto, created or deleted. CFileWatcher calls watchFile and
// collectChanges under its lock; waitForActivity runs unlocked on the watcher thread, and interrupt may come
// from any thread.
class IFileChangeSource {
public:
    virtual ~IFileChangeSource() = default;

    virtual bool watchFile(const std::string& file) = 0;
    // Returns when there may be changes to collect, after interrupt, or after a short while.
    virtual void waitForActivity() = 0;
    virtual void interrupt() = 0;
    // Appends each watched file that changed since the last call (a file may appear more than once).
    virtual void collectChanges(std::vector<std::string>& changedFiles) = 0;
};
