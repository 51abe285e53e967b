#pragma once

#include <string>
#include <vector>

// Square-pixel picture with 1 or 3 float channels in 0..1; row 0 is the top row, as in the PNG file.
// Reads wrap around the edges, so filters see a tiling texture.
class Image {
public:
    Image(int width, int height, int channels);

    float& at(int x, int y, int channel = 0);
    float at(int x, int y, int channel = 0) const;
    void set(int x, int y, float red, float green, float blue);

    int getWidth() const { return width; }
    int getHeight() const { return height; }

    // Grey for one channel, RGB for three, 8 bits each.
    bool writePng(const std::string& path) const;

private:
    std::size_t offset(int x, int y, int channel) const;

    int width;
    int height;
    int channels;
    std::vector<float> values;
};
