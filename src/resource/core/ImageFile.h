#pragma once

#include "resource/core/ResourceTypes.h"

#include <string>
#include <vector>

enum class EImageFileResult { Decoded, UnknownColorFormat, DecodeFailed };

// Decodes a PNG or JPEG file (told apart by its first bytes) into 8 bits per channel of the given format. Logs nothing,
// so that any thread may call it; on DecodeFailed, error holds the decoder's reason.
EImageFileResult decodeImageFile(const std::string& file, EColorFormat colorFormat, SImageData& image,
                                 std::string& error);

// Decodes a PNG or JPEG held in memory, as decodeImageFile does a file; name is where the bytes came from (a file,
// or a model's embedded image), for the error text.
EImageFileResult decodeImageBytes(const std::string& name, const std::vector<unsigned char>& bytes,
                                  EColorFormat colorFormat, SImageData& image, std::string& error);
