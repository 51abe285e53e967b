#pragma once

#include <string>

// The folder part of a file name, with its trailing slash; empty for a file in the working directory.
std::string folderOf(const std::string& file);

// A parser's message as the end of one of our sentences: without trailing line breaks or full stops.
std::string asClause(std::string text);
