#pragma once

#include "io/DataFile.h"

#include <string>
#include <vector>

// Reads a PNG file and keeps only the chunks that decide its pixels (IHDR, PLTE, tRNS, IDAT, IEND), so that a
// broken colour profile, text or time chunk cannot fail the decoding of a sound image. Bytes that do not form
// a PNG chunk are kept as they are, for the decoder to report. The file is read as an image data file: Missing
// when it is not there or cannot be read, Refused (with the refusal) when it is no regular file or too large.
EDataFileCheck readPngPixelChunks(const std::string& path, std::vector<unsigned char>& png, std::string& refusal);
