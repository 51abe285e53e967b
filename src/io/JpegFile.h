#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// True when the bytes start like a JPEG file (the start-of-image marker), whatever the file is called.
bool hasJpegSignature(const unsigned char* bytes, std::size_t size);

// Decodes a JPEG held in memory to 8-bit pixels with the given number of channels (1, 3 or 4), after checking
// the size its header gives against the image limits. name is the file the bytes came from, for the refusal.
// On false, error holds one sentence of reason and pixels are untouched.
bool decodeJpeg(const std::string& name, const std::vector<unsigned char>& jpeg, int channels,
                std::vector<std::uint8_t>& pixels, unsigned& width, unsigned& height, std::string& error);

// The size a JPEG's header gives, without decoding it; false, with error naming the file, when there is none.
bool readJpegSize(const std::string& name, const std::vector<unsigned char>& jpeg, unsigned& width, unsigned& height,
                  std::string& error);
