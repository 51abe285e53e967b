#include "io/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Removes what was written, but never what the path named before (a device, for example).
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
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = written && std::fflush(file) == 0;
    const int writeError = errno;
    if (std::fclose(file) != 0) {
        return fail(path, errno, error);
    }
    if (!flushed) {
        return fail(path, writeError, error);
    }
    return true;
}
