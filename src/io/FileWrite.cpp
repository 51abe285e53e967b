#include "io/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

std::string partialPath(const std::string& path) {
    return path + ".partial";
}

std::string lastSystemError() {
    return errno != 0 ? std::strerror(errno) : "unknown error";
}

bool isFolder(const std::string& path, std::string& error) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        error = "it is a folder";
        return true;
    }
    return false;
}

// Opens, writes, flushes and closes; false with the system's reason at the first step that fails.
bool writeWholeFile(const std::string& path, const std::string& content, std::string& error) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        error = lastSystemError();
        return false;
    }
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.flush();
    if (!file) {
        error = lastSystemError();
        return false;
    }
    file.close();
    if (!file) {
        error = lastSystemError();
        return false;
    }
    return true;
}

} // namespace

bool writeFileReplacing(const std::string& path, const std::string& content, std::string& error) {
    if (isFolder(path, error)) {
        return false;
    }
    const std::string partial = partialPath(path);
    std::error_code ignored;
    if (!writeWholeFile(partial, content, error)) {
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(partial, path, renameError);
    if (renameError) {
        error = renameError.message();
        std::filesystem::remove(partial, ignored);
        return false;
    }
    return true;
}

bool canWriteFile(const std::string& path, std::string& error) {
    if (isFolder(path, error)) {
        return false;
    }
    const std::string partial = partialPath(path);
    const bool writable = writeWholeFile(partial, "", error);
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return writable;
}
