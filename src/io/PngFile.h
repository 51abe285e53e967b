#pragma once

#include <string>
#include <vector>

// Reads a PNG file and keeps only the chunks that decide its pixels (IHDR, PLTE, tRNS, IDAT, IEND), so that a
// broken colour profile, text or time chunk cannot fail the decoding of a sound image. Bytes that do not form
// a PNG chunk are kept as they are, for the decoder to report. Answers LodePNG's error code, 0 on success.
unsigned loadPngPixelChunks(const std::string& path, std::vector<unsigned char>& png);
