/*
 * Runs a thread that waits on a change source and gathers changed files in pending, from which the
 * owner takes them once they have settled. One mutex guards pending, lastChange and the calls that
 * register files or collect changes.
 */
#include "io/CFileWatcher.h"

#include "io/CInotifyChangeSource.h"
#include "io/CModificationTimeChangeSource.h"

#include <algorithm>
#include <system_error>

namespace {

std::unique_ptr<IFileChangeSource> makeChangeSource() {
    auto inotify = std::make_unique<CInotifyChangeSource>();
    if (inotify->isOpen()) {
        return inotify;
    }
    return std::make_unique<CModificationTimeChangeSource>();
}

} // namespace

CFileWatcher::CFileWatcher(std::chrono::milliseconds debounce) : CFileWatcher(makeChangeSource(), debounce) {}

CFileWatcher::CFileWatcher(std::unique_ptr<IFileChangeSource> source, std::chrono::milliseconds debounce)
    : source(std::move(source)), debounce(debounce) {
    start();
}

CFileWatcher::~CFileWatcher() {
    if (!thread.joinable()) {
        return;
    }
    // The flag must be set before the interrupt: the woken thread then sees it at the loop's head
    // instead of waiting again.
    stopping = true;
    source->interrupt();
    thread.join();
}

void CFileWatcher::start() {
    try {
        thread = std::thread([this] {
            try {
                collect();
            } catch (...) {
                // Running out of memory on this thread ends watching, not the program.
            }
        });
    } catch (const std::system_error&) {
        // Without a thread the program runs on unwatched; isRunning tells the owner.
    }
}

bool CFileWatcher::watch(const std::string& file) {
    const std::lock_guard<std::mutex> lock(mutex);
    return source->watchFile(file);
}

void CFileWatcher::takeSettledChanges(std::vector<std::string>& files) {
    files.clear();
    const std::lock_guard<std::mutex> lock(mutex);
    // With a debounce of 200 ms, changes at 0 and 150 ms are released together from 350 ms on.
    if (pending.empty() || Clock::now() - lastChange < debounce) {
        return;
    }
    // Swapping hands the batch over without copying and keeps both buffers' capacity for the next batches.
    files.swap(pending);
}

void CFileWatcher::collect() {
    while (!stopping) {
        // Waits without the mutex, so that watch and takeSettledChanges are not blocked while
        // nothing happens.
        source->waitForActivity();
        const std::lock_guard<std::mutex> lock(mutex);
        collected.clear();
        source->collectChanges(collected);
        if (collected.empty()) {
            continue;
        }
        for (const std::string& file : collected) {
            addPending(file);
        }
        // A file already pending restarts the interval too.
        lastChange = Clock::now();
    }
}

void CFileWatcher::addPending(const std::string& file) {
    if (std::find(pending.begin(), pending.end(), file) == pending.end()) {
        pending.push_back(file);
    }
}
