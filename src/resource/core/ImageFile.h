#pragma once

#include "resource/core/ResourceTypes.h"

#include <string>

enum class EImageFileResult { Decoded, UnknownColorFormat, DecodeFailed };

// Decodes a PNG file into 8 bits per channel of the given format. Logs nothing, so that any thread may call it;
// on DecodeFailed, error holds the decoder's reason.
EImageFileResult decodeImageFile(const std::string& file, EColorFormat colorFormat, SImageData& image,
                                 std::string& error);
