/*
 * Goes through a compile log line by line, puts the file's name in place of a leading source
 * number and joins the lines again.
 */
#include "graphics/resource/ShaderCompileLog.h"

#include "io/CTextLines.h"

#include <cctype>
#include <cstdlib>

namespace {

std::string namedLine(const std::string& line, const std::vector<std::string>& files) {
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])) != 0) {
        ++digits;
    }
    if (digits == 0 || digits == line.size() || (line[digits] != ':' && line[digits] != '(')) {
        return line;
    }
    // For "1:12(5): error" and two files, digits is 1, number is 1, and the result is files[1]
    // followed by ":12(5): error".
    const unsigned long number = std::strtoul(line.substr(0, digits).c_str(), nullptr, 10);
    if (number >= files.size()) {
        return line;
    }
    return files[number] + line.substr(digits);
}

} // namespace

std::string nameSourcesInCompileLog(const std::string& log, const std::vector<std::string>& files) {
    CTextLines lines(log);
    std::string named;
    std::string line;
    while (lines.next(line)) {
        named += namedLine(line, files) + "\n";
    }
    // The loop ends every line with a newline; a log without a final one loses it again here.
    if (!log.empty() && log.back() != '\n') {
        named.pop_back();
    }
    return named;
}
