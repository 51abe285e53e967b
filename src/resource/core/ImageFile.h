#pragma once

#include "base/ResourceTypes.h"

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

// The size a PNG or JPEG header gives, read without decoding the pixels, so that a load can add up what its images
// take before it decodes any. False, with error holding the reason, when the bytes or the file give no readable
// header, when the size is beyond the image limits (which the decoding refuses anyway), or when the file is not
// there or refused as an image data file.
bool readImageSize(const std::string& name, const std::vector<unsigned char>& bytes, std::uint32_t& width,
                   std::uint32_t& height, std::string& error);
bool readImageFileSize(const std::string& file, std::uint32_t& width, std::uint32_t& height, std::string& error);
