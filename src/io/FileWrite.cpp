#include "io/FileWrite.h"

#include "io/OutputFile.h"
#include "io/WriteTarget.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::string partialPath(const std::string& path) {
    return path + ".partial";
}

// Only a temporary file this code made is taken away; anything else of that name stays.
void removeTemporaryFile(const std::string& partial) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(partial, ignored))) {
        std::filesystem::remove(partial, ignored);
    }
}

bool writeTemporaryFile(const std::string& partial, const std::string& content, std::string& error) {
    if (writeWholeFile(partial, std::vector<unsigned char>(content.begin(), content.end()), error)) {
        return true;
    }
    removeTemporaryFile(partial);
    return false;
}

} // namespace

bool writeFileReplacing(const std::string& path, const std::string& content, std::string& error) {
    if (!isWritableTarget(path, error)) {
        return false;
    }
    const std::string partial = partialPath(path);
    if (!writeTemporaryFile(partial, content, error)) {
        return false;
    }
    // The rename replaces whatever the path names by then, so it is looked at once more just before.
    std::error_code renameError;
    if (isWritableTarget(path, error)) {
        std::filesystem::rename(partial, path, renameError);
        if (!renameError) {
            return true;
        }
        error = renameError.message();
    }
    removeTemporaryFile(partial);
    return false;
}

bool canWriteFile(const std::string& path, std::string& error) {
    if (!isWritableTarget(path, error)) {
        return false;
    }
    const std::string partial = partialPath(path);
    const bool writable = writeTemporaryFile(partial, "", error);
    removeTemporaryFile(partial);
    return writable;
}
