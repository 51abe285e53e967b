#include "io/TextFile.h"

#include <filesystem>
#include <sstream>
#include <system_error>

bool openTextFile(const std::string& path, std::ifstream& stream) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return false;
    }
    stream.open(path);
    return stream.is_open();
}

bool readTextFile(const std::string& path, std::string& content) {
    std::ifstream file;
    if (!openTextFile(path, file)) {
        return false;
    }
    std::ostringstream text;
    // Streaming the buffer sets failbit on an empty file, so only a read error of the file itself counts.
    text << file.rdbuf();
    if (file.bad()) {
        return false;
    }
    content = text.str();
    return true;
}
