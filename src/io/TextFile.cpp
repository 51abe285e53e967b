#include "io/TextFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

bool readTextFile(const std::string& path, std::string& content) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return false;
    }
    std::ifstream file(path);
    if (!file.is_open()) {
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
