#pragma once

#include <string>

// Writes content to path through a temporary file beside it ("<path>.partial"), renamed into place only once the
// write, the flush and the close have succeeded: a failed write (a full disk, say) never leaves a file that looks
// complete. Only a regular file is replaced: a device, FIFO, socket or symbolic link at the path is refused before
// anything is written and once more before the rename (see WriteTarget.h). False with error set to the reason;
// nothing is left behind then.
bool writeFileReplacing(const std::string& path, const std::string& content, std::string& error);

// True when writeFileReplacing could create its file: the folder exists and takes files, and path names nothing or
// a regular file.
// Leaves nothing behind. False with error set to the reason.
bool canWriteFile(const std::string& path, std::string& error);
