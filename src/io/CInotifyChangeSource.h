#pragma once

#include "io/IFileChangeSource.h"

#include <map>
#include <string>
#include <vector>

// Linux inotify on the directories of the watched files: editors often save by writing another file and renaming
// it onto the name, which a watch on the file itself would lose. Owns the inotify descriptor and an eventfd
// that wakes the waiting thread.
class CInotifyChangeSource : public IFileChangeSource {
public:
    CInotifyChangeSource();
    ~CInotifyChangeSource() override;
    CInotifyChangeSource(const CInotifyChangeSource&) = delete;
    CInotifyChangeSource& operator=(const CInotifyChangeSource&) = delete;

    // False when the kernel gave no inotify instance (none compiled in, or the per-user limit reached).
    bool isOpen() const { return inotifyFd >= 0 && wakeFd >= 0; }

    bool watchFile(const std::string& file) override;
    void waitForActivity() override;
    void interrupt() override;
    void collectChanges(std::vector<std::string>& changedFiles) override;

private:
    void reportEvent(int watch, const char* name, std::vector<std::string>& changedFiles) const;
    void reportEverything(std::vector<std::string>& changedFiles) const;
    void forgetGoneDirectory(int watch, std::vector<std::string>& changedFiles);
    void watchReturnedDirectories(std::vector<std::string>& changedFiles);
    void drainWakeCounter() const;

    int inotifyFd = -1;
    int wakeFd = -1;
    // Per directory watch: the base name of each watched file there, and the paths it was asked for by. Two
    // spellings of one directory share a watch, since inotify answers the same descriptor for the same inode.
    std::map<int, std::multimap<std::string, std::string>> filesByWatch;
    // Watched files whose directory was moved away or deleted, until a directory is back at its path.
    std::vector<std::string> filesOfGoneDirectories;
};
