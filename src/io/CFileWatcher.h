#pragma once

#include "io/IFileChangeSource.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Collects changes of watched files on a thread of its own and hands them out in batches once they settled:
// editors save in several steps (truncate, write, rename), so a batch is released only when no watched file
// has changed for the debounce interval. Nothing else happens on the thread; whoever takes a batch acts on it.
class CFileWatcher {
public:
    static constexpr std::chrono::milliseconds kDefaultDebounce{200};

    // Uses inotify, or a periodic modification-time check where inotify is unavailable.
    explicit CFileWatcher(std::chrono::milliseconds debounce = kDefaultDebounce);
    CFileWatcher(std::unique_ptr<IFileChangeSource> source, std::chrono::milliseconds debounce);
    // Stops and joins the thread.
    ~CFileWatcher();
    CFileWatcher(const CFileWatcher&) = delete;
    CFileWatcher& operator=(const CFileWatcher&) = delete;

    // False when the collecting thread could not be started; nothing is ever reported then.
    bool isRunning() const { return thread.joinable(); }
    // Watching a file again changes nothing. False when its directory cannot be watched.
    bool watch(const std::string& file);
    // Replaces the contents of `files` with the settled batch (each file once), or empties it.
    void takeSettledChanges(std::vector<std::string>& files);

private:
    using Clock = std::chrono::steady_clock;

    void start();
    void collect();
    void addPending(const std::string& file);

    std::unique_ptr<IFileChangeSource> source;
    const std::chrono::milliseconds debounce;
    std::mutex mutex;
    std::vector<std::string> pending;
    // Only the thread uses it; kept to reuse its memory.
    std::vector<std::string> collected;
    Clock::time_point lastChange;
    std::atomic<bool> stopping{false};
    std::thread thread;
};
