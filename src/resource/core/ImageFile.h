#pragma once

#include "resource/core/ResourceTypes.h"

#include <string>

enum class EImageFileResult { Decoded, UnknownColorFormat, DecodeFailed, Refused };

// Decodes a PNG file into 8 bits per channel of the given format. Logs nothing, so that any thread may call it;
// on DecodeFailed, error holds the decoder's reason. Refused, with error naming the file and the limit, for a file
// that is not a regular file or too large, and for an image whose header gives a size beyond the largest texture
// or the pixel budget (io/DataFile.h): such an image is not decoded at all.
EImageFileResult decodeImageFile(const std::string& file, EColorFormat colorFormat, SImageData& image,
                                 std::string& error);
