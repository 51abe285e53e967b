#pragma once

#include <string>
#include <vector>

// Names the file in every line of a compiler's log: the source number that starts a line (Mesa writes
// "0:12(5): error: ...", other drivers "0(12) : error ...") is replaced by the file of that number, so that the
// message reads "file:12(5): error: ..." with the line of that file (#line directives keep the numbers apart).
// Lines that start otherwise, and numbers without a file, stay as they are.
std::string nameSourcesInCompileLog(const std::string& log, const std::vector<std::string>& files);
