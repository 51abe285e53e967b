#pragma once

#include <string>

namespace testing_support {

// A fresh directory that is made the working directory while the object lives, then removed.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::string& path() const { return directory; }
    // Writes a file below the directory, creating its parent folders.
    void writeFile(const std::string& relativePath, const std::string& content) const;
    // Copies a file or folder of the source tree (such as "data/shadersource") to the same relative path.
    void copyFromSource(const std::string& relativePath) const;

private:
    std::string directory;
    std::string previousWorkingDirectory;
};

std::string readFile(const std::string& path);

} // namespace testing_support
