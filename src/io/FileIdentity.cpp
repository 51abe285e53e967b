#include "io/FileIdentity.h"

#include <sys/stat.h>

bool fileIdentityOf(const std::string& path, SFileIdentity& identity) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return true;
}
