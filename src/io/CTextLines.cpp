/*
 * Hands out text line by line without the newlines; a final newline adds no empty line.
 */
#include "io/CTextLines.h"

#include <algorithm>

bool CTextLines::next(std::string& line) {
    if (start >= text.size()) {
        return false;
    }
    const std::size_t end = std::min(text.find('\n', start), text.size());
    line.assign(text, start, end - start);
    start = end + 1;
    return true;
}
