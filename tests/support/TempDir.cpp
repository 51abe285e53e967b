/*
 * Gives a test its own working directory, offers helpers to fill it, and on destruction restores
 * the previous directory and deletes the new one. The working directory belongs to the whole
 * process, so nested objects must end in reverse order.
 */
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testing_support {

ScopedTempDir::ScopedTempDir() {
    std::string pattern = (fs::temp_directory_path() / "ostrel-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    directory = pattern;
    previousWorkingDirectory = fs::current_path().string();
    fs::current_path(directory);
}

ScopedTempDir::~ScopedTempDir() {
    std::error_code ignored;
    // Leaves the directory before deleting it, and takes error codes because a destructor must not
    // throw.
    fs::current_path(previousWorkingDirectory, ignored);
    fs::remove_all(directory, ignored);
}

void ScopedTempDir::writeFile(const std::string& relativePath, const std::string& content) const {
    const fs::path target = fs::path(directory) / relativePath;
    fs::create_directories(target.parent_path());
    std::ofstream file(target, std::ios::binary);
    file << content;
}

void ScopedTempDir::copyFromSource(const std::string& relativePath) const {
    const fs::path target = fs::path(directory) / relativePath;
    fs::create_directories(target.parent_path());
    fs::copy(fs::path(OSTREL_SOURCE_DIR) / relativePath, target,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Binary mode keeps line endings as stored. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace testing_support
