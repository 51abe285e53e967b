#pragma once

#include <cstddef>
#include <string>

// Hands out the lines of a text one by one, as std::getline would from a stream: without their line feed, and a
// last line without one counts too. The text must outlive the object.
class CTextLines {
public:
    explicit CTextLines(const std::string& text) : text(text) {}

    bool next(std::string& line);

private:
    const std::string& text;
    std::size_t start = 0;
};
