/*
 * Gives a fuzz target its surroundings: a silent standard output, a private working directory,
 * input files and property checks. Once the scratch directory is entered, relative names given to
 * writeFile land inside it, and its stored path lets an exit handler delete the tree. A failed
 * check ends in abort, which skips exit handlers, so the directory then stays on disk.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz_support {

namespace {

std::string& scratchDirectory() {
    static std::string path;
    return path;
}

void removeScratchDirectory() {
    std::error_code error;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
    std::filesystem::remove_all(scratchDirectory(), error);
}

} // namespace

void silenceConsole() {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::fprintf(stderr, "Cannot redirect standard output.\n");
        std::abort();
    }
}

std::string enterScratchDirectory() {
    // mkdtemp overwrites the six X characters in place, so afterwards pattern holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "Cannot create a scratch directory.\n");
        std::abort();
    }
    std::filesystem::current_path(pattern);
    // This first call constructs the static string before the handler is registered, so at exit
    // the handler runs before the string is destroyed.
    scratchDirectory() = pattern;
    std::atexit(removeScratchDirectory);
    return pattern + "/";
}

void writeFile(const std::string& path, const std::string& content) {
    writeFile(path, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // A bare name such as scene.json has an empty parent and needs no directory.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    require(file.good(), "the fuzz input could not be written to its file");
}

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "Property violated: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz_support
