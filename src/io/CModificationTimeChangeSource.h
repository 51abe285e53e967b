#pragma once

#include "io/IFileChangeSource.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Looks at every watched file's status at a fixed interval; for systems or file systems without inotify.
// A rename onto a file shows as a new inode, a deletion as a missing file, a replaced folder as new inodes.
class CModificationTimeChangeSource : public IFileChangeSource {
public:
    explicit CModificationTimeChangeSource(std::chrono::milliseconds interval = std::chrono::milliseconds(100));

    bool watchFile(const std::string& file) override;
    void waitForActivity() override;
    void interrupt() override;
    void collectChanges(std::vector<std::string>& changedFiles) override;

private:
    // All zero for a missing file: no existing file has inode 0.
    struct SFileStamp {
        long long modifiedSeconds = 0;
        long long modifiedNanoseconds = 0;
        long long size = 0;
        unsigned long long inode = 0;
        // A file made readable again is read again.
        unsigned int mode = 0;

        bool operator==(const SFileStamp& other) const;
    };

    static SFileStamp stampOf(const std::string& file);

    const std::chrono::milliseconds interval;
    std::map<std::string, SFileStamp> stamps;
    std::mutex wakeMutex;
    std::condition_variable wakeSignal;
    bool woken = false;
};
