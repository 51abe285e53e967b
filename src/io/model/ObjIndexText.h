#pragma once

#include <cstddef>
#include <string>

// tinyobjloader reads the indices of face, line and point elements with atoi, so a number beyond int's range wraps
// around and names another vertex without a word (99999999999999999999 becomes -1, the last vertex read). Answers
// the number of the first line with such an index, or 0 when there is none.
std::size_t firstLineWithIndexBeyondInt(const std::string& text);
