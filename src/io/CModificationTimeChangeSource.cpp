/*
 * Detects changes by polling: waitForActivity sleeps for the interval or until interrupt, and
 * collectChanges compares a fresh status of each watched file with its stored stamp. wakeMutex
 * guards only the woken flag; stamps is used without a lock, so watchFile and collectChanges must
 * not run at the same time.
 */
#include "io/CModificationTimeChangeSource.h"

#include <sys/stat.h>

CModificationTimeChangeSource::CModificationTimeChangeSource(std::chrono::milliseconds interval) : interval(interval) {}

bool CModificationTimeChangeSource::SFileStamp::operator==(const SFileStamp& other) const {
    return modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds &&
           size == other.size && inode == other.inode && mode == other.mode;
}

bool CModificationTimeChangeSource::watchFile(const std::string& file) {
    // Asking for a file again keeps its first stamp, so a change not yet collected is still
    // reported.
    if (stamps.count(file) == 0) {
        stamps.emplace(file, stampOf(file));
    }
    return true;
}

void CModificationTimeChangeSource::waitForActivity() {
    std::unique_lock<std::mutex> lock(wakeMutex);
    // The predicate absorbs spurious wakeups and ends the wait at once when interrupt came first.
    wakeSignal.wait_for(lock, interval, [this] { return woken; });
    woken = false;
}

void CModificationTimeChangeSource::interrupt() {
    {
        const std::lock_guard<std::mutex> lock(wakeMutex);
        woken = true;
    }
    wakeSignal.notify_all();
}

void CModificationTimeChangeSource::collectChanges(std::vector<std::string>& changedFiles) {
    for (auto& entry : stamps) {
        const SFileStamp current = stampOf(entry.first);
        if (!(current == entry.second)) {
            entry.second = current;
            changedFiles.push_back(entry.first);
        }
    }
}

CModificationTimeChangeSource::SFileStamp CModificationTimeChangeSource::stampOf(const std::string& file) {
    struct stat status {};
    SFileStamp stamp;
    // A missing file gets the zero stamp, so its deletion and its return each count as one change.
    if (stat(file.c_str(), &status) != 0) {
        return stamp;
    }
    stamp.modifiedSeconds = status.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = status.st_mtim.tv_nsec;
    stamp.size = status.st_size;
    stamp.inode = status.st_ino;
    stamp.mode = status.st_mode;
    return stamp;
}
