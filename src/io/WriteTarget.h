#pragma once

#include <string>

// Writes create regular files or replace regular files, nothing else: a device node, FIFO, socket, folder or
// symbolic link (dangling or not) at the path is refused, so that no write sends bytes to a device, replaces a node
// with a file or follows a link out of its folder.

// True when path names nothing yet or a regular file. Otherwise false with error naming what is there, such as
// "it is a FIFO, not a regular file". Nothing is opened.
bool isWritableTarget(const std::string& path, std::string& error);

// Opens path for writing, creating it or emptying the regular file there. What is not a regular file is refused as
// isWritableTarget does, also when it was put there after a check (the open follows no link and waits for no FIFO
// reader, and what it opened is checked). The descriptor, or -1 with error set to the reason.
int openRegularFileForWriting(const std::string& path, std::string& error);
