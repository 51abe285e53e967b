#include "io/CInotifyChangeSource.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>

namespace {

// IN_ATTRIB: a file made readable again is read again. IN_MOVE_SELF and IN_DELETE_SELF: the directory itself went
// (tools that replace a folder move it away and copy it back); the watch would follow the old directory.
constexpr std::uint32_t kDirectoryEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO |
                                           IN_MOVED_FROM | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr std::uint32_t kDirectoryGone = IN_MOVE_SELF | IN_DELETE_SELF;
// While a watched directory is gone, its path is tried again this often.
constexpr int kRewatchIntervalMs = 100;

void splitPath(const std::string& file, std::string& directory, std::string& baseName) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) {
        directory = ".";
        baseName = file;
        return;
    }
    directory = slash == 0 ? "/" : file.substr(0, slash);
    baseName = file.substr(slash + 1);
}

} // namespace

CInotifyChangeSource::CInotifyChangeSource()
    : inotifyFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CInotifyChangeSource::~CInotifyChangeSource() {
    if (inotifyFd >= 0) {
        close(inotifyFd);
    }
    if (wakeFd >= 0) {
        close(wakeFd);
    }
}

bool CInotifyChangeSource::watchFile(const std::string& file) {
    std::string directory;
    std::string baseName;
    splitPath(file, directory, baseName);
    if (!isOpen() || baseName.empty()) {
        return false;
    }
    const int watch = inotify_add_watch(inotifyFd, directory.c_str(), kDirectoryEvents);
    if (watch < 0) {
        return false;
    }
    auto& files = filesByWatch[watch];
    const auto sameName = files.equal_range(baseName);
    for (auto entry = sameName.first; entry != sameName.second; ++entry) {
        if (entry->second == file) {
            return true;
        }
    }
    files.emplace(baseName, file);
    return true;
}

void CInotifyChangeSource::waitForActivity() {
    pollfd descriptors[] = {{inotifyFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // An interrupted poll (EINTR) simply returns; the watcher loop asks again.
    poll(descriptors, 2, filesOfGoneDirectories.empty() ? -1 : kRewatchIntervalMs);
}

void CInotifyChangeSource::interrupt() {
    const std::uint64_t one = 1;
    // The counter cannot overflow from these few calls; a failed write would only delay the wake-up.
    [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof(one));
}

void CInotifyChangeSource::collectChanges(std::vector<std::string>& changedFiles) {
    drainWakeCounter();
    watchReturnedDirectories(changedFiles);
    alignas(inotify_event) char buffer[16 * 1024];
    while (true) {
        const ssize_t length = read(inotifyFd, buffer, sizeof(buffer));
        if (length <= 0) {
            return;
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                // Events were dropped: any watched file may have changed.
                reportEverything(changedFiles);
            } else if ((event->mask & kDirectoryGone) != 0) {
                forgetGoneDirectory(event->wd, changedFiles);
            } else if (event->len > 0) {
                reportEvent(event->wd, event->name, changedFiles);
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void CInotifyChangeSource::reportEvent(int watch, const char* name, std::vector<std::string>& changedFiles) const {
    const auto files = filesByWatch.find(watch);
    if (files == filesByWatch.end()) {
        return;
    }
    const auto sameName = files->second.equal_range(name);
    for (auto entry = sameName.first; entry != sameName.second; ++entry) {
        changedFiles.push_back(entry->second);
    }
}

// The files of a directory that went are reported (their resources keep their last version) and watched again once
// a directory is back at their path.
void CInotifyChangeSource::forgetGoneDirectory(int watch, std::vector<std::string>& changedFiles) {
    const auto files = filesByWatch.find(watch);
    if (files == filesByWatch.end()) {
        return;
    }
    inotify_rm_watch(inotifyFd, watch);
    for (const auto& entry : files->second) {
        changedFiles.push_back(entry.second);
        filesOfGoneDirectories.push_back(entry.second);
    }
    filesByWatch.erase(files);
}

void CInotifyChangeSource::watchReturnedDirectories(std::vector<std::string>& changedFiles) {
    std::vector<std::string> stillGone;
    for (const std::string& file : filesOfGoneDirectories) {
        if (watchFile(file)) {
            // What was copied into the new directory before its watch began is not reported otherwise.
            changedFiles.push_back(file);
        } else {
            stillGone.push_back(file);
        }
    }
    filesOfGoneDirectories.swap(stillGone);
}

void CInotifyChangeSource::reportEverything(std::vector<std::string>& changedFiles) const {
    for (const auto& watch : filesByWatch) {
        for (const auto& entry : watch.second) {
            changedFiles.push_back(entry.second);
        }
    }
}

void CInotifyChangeSource::drainWakeCounter() const {
    std::uint64_t counter = 0;
    [[maybe_unused]] const ssize_t drained = read(wakeFd, &counter, sizeof(counter));
}
