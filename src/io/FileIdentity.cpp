/*
 * Asks stat, which follows links, for a file's device, inode, modification time and size, and
 * fills the caller's identity only once the call has succeeded.
 */
#include "io/FileIdentity.h"

#include <sys/stat.h>

bool fileIdentityOf(const std::string& path, SFileIdentity& identity) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    identity.size = static_cast<std::int64_t>(status.st_size);
    return true;
}
