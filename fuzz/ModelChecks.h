#pragma once

#include "io/model/SModelData.h"

// The properties every model a reader accepts must have, so that its parts are safe to upload and draw.
namespace fuzz_support {

void requireDrawableModel(const SModelData& model);

} // namespace fuzz_support
