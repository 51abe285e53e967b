#pragma once

#include <fstream>
#include <string>

// Opens a file for reading as text. A directory counts as a file that cannot be opened: the streams would
// open it and then fail every read, which looks like an empty file.
bool openTextFile(const std::string& path, std::ifstream& stream);

// Reads a whole file as text. False when it cannot be opened or read; the content is left untouched then.
bool readTextFile(const std::string& path, std::string& content);
