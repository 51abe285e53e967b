#pragma once

#include "io/model/SModelData.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The properties every model a reader accepts must have, so that its parts are safe to upload and draw.
namespace fuzz_support {

void requireDrawableModel(const SModelData& model);

// Writes the input as the named model file and reads it: accepted, it must be drawable; refused, it must say why.
void readAndCheckModel(const std::string& file, const std::uint8_t* data, std::size_t size);

} // namespace fuzz_support
