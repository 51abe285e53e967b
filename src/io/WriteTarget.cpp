#include "io/WriteTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string describeNonRegular(mode_t mode) {
    const char* kind = "something else";
    if (S_ISLNK(mode)) {
        kind = "a symbolic link";
    } else if (S_ISCHR(mode)) {
        kind = "a character device";
    } else if (S_ISBLK(mode)) {
        kind = "a block device";
    } else if (S_ISFIFO(mode)) {
        kind = "a FIFO";
    } else if (S_ISSOCK(mode)) {
        kind = "a socket";
    } else if (S_ISDIR(mode)) {
        // The text writes into folders have always been refused with.
        return "it is a folder";
    }
    return std::string("it is ") + kind + ", not a regular file";
}

bool refuseOpened(int descriptor, const std::string& reason, std::string& error) {
    error = reason;
    close(descriptor);
    return false;
}

// The open itself must not truncate: only once the descriptor is known to be a regular file is it emptied.
bool prepareOpened(int descriptor, std::string& error) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return refuseOpened(descriptor, std::strerror(errno), error);
    }
    if (!S_ISREG(status.st_mode)) {
        return refuseOpened(descriptor, describeNonRegular(status.st_mode), error);
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 || ftruncate(descriptor, 0) != 0) {
        return refuseOpened(descriptor, std::strerror(errno), error);
    }
    return true;
}

} // namespace

bool isWritableTarget(const std::string& path, std::string& error) {
    struct stat status {};
    // A path that cannot be looked at holds nothing to protect; the open that follows names its reason.
    if (lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        return true;
    }
    error = describeNonRegular(status.st_mode);
    return false;
}

int openRegularFileForWriting(const std::string& path, std::string& error) {
    if (!isWritableTarget(path, error)) {
        return -1;
    }
    // O_NOFOLLOW fails on a link put there since (ELOOP), O_NONBLOCK on a FIFO without a reader (ENXIO).
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor == -1) {
        const int code = errno;
        if (isWritableTarget(path, error)) {
            error = std::strerror(code);
        }
        return -1;
    }
    return prepareOpened(descriptor, error) ? descriptor : -1;
}
