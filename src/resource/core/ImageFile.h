#pragma once

#include "resource/core/ResourceTypes.h"

#include <string>
#include <vector>

enum class EImageFileResult { Decoded, UnknownColorFormat, DecodeFailed, Refused };

// Decodes a PNG or JPEG file (told apart by its first bytes) into 8 bits per channel of the given format. Logs nothing,
// so that any thread may call it; on DecodeFailed, error holds the decoder's reason. Refused, with error naming the
// file and the limit, for a file that is not a regular file or too large, and for an image whose header gives a size
// beyond the largest texture or the pixel budget (io/DataFile.h): such an image is not decoded at all.
EImageFileResult decodeImageFile(const std::string& file, EColorFormat colorFormat, SImageData& image,
                                 std::string& error);

// Decodes a PNG or JPEG held in memory, as decodeImageFile does a file; name is where the bytes came from (a file,
// or a model's embedded image), for the error text.
EImageFileResult decodeImageBytes(const std::string& name, const std::vector<unsigned char>& bytes,
                                  EColorFormat colorFormat, SImageData& image, std::string& error);
