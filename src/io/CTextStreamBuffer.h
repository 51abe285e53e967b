#pragma once

#include <streambuf>
#include <string>

// Lets a reader that takes a stream read a text already in memory, without a copy. The text must outlive the
// buffer and not change while it is read.
class CTextStreamBuffer : public std::streambuf {
public:
    explicit CTextStreamBuffer(std::string& text) { setg(text.data(), text.data(), text.data() + text.size()); }
};
