/*
 * Writes a block of bytes to a regular file and reports success only when the write, the flush and
 * the close have all worked. Once the file is open, a failure goes through fail, which sets the
 * error and removes the file.
 */
#include "io/OutputFile.h"

#include "io/WriteTarget.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Removes what was written: the file was opened as a regular file, so it is no device or link.
bool fail(const std::string& path, int code, std::string& error) {
    error = std::strerror(code);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored))) {
        std::filesystem::remove(path, ignored);
    }
    return false;
}

} // namespace

bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
    const int descriptor = openRegularFileForWriting(path, error);
    if (descriptor == -1) {
        return false;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        // Saved before close, which may change errno.
        const int code = errno;
        close(descriptor);
        return fail(path, code, error);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = written && std::fflush(file) == 0;
    // Kept for the same reason: fclose may overwrite errno. The value is used only when flushed is
    // false.
    const int writeError = errno;
    if (std::fclose(file) != 0) {
        return fail(path, errno, error);
    }
    if (!flushed) {
        return fail(path, writeError, error);
    }
    return true;
}
