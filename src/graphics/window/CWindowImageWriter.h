#pragma once

#include <string>
#include <vector>

class IWindow;

// Saves what has been drawn into a window's back buffer, before the swap, as an 8-bit RGB PNG with the top row
// first. Screenshots and recorded frames both come from here.
class CWindowImageWriter {
public:
    // Logs an Error naming the file and returns false when the image cannot be read or written.
    bool write(IWindow& window, const std::string& path);

private:
    bool readBackBuffer(unsigned int width, unsigned int height, const std::string& path);

    // Kept between calls so that a recording does not reallocate them for every frame.
    std::vector<unsigned char> bottomUpRows;
    std::vector<unsigned char> topDownRows;
    std::vector<unsigned char> encoded;
};
