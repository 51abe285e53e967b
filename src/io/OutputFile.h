#pragma once

#include <string>
#include <vector>

// Writes bytes to a file and checks that they reached it: the open, the write, the flush and the close. On a
// failure the partly written file is removed, so that no truncated file is left behind, and error says what failed
// (the system's text, such as "No space left on device"). Only a regular file is replaced: a device, FIFO, socket
// or symbolic link at the path is refused and left as it is (see WriteTarget.h).
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
