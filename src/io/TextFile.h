#pragma once

#include <string>

// Reads a whole file as text. False when it cannot be opened or read (a directory counts as unreadable);
// the content is left untouched then.
bool readTextFile(const std::string& path, std::string& content);
