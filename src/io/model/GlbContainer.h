#pragma once

#include <string>

// Checks the binary glTF container (header, then a JSON chunk and an optional binary chunk) and hands out the
// JSON text, so that the version and required extensions can be read before the whole model is parsed. On
// false, error is one sentence naming the file and what is wrong with its container.
bool readGlbJson(const std::string& file, const std::string& glb, std::string& json, std::string& error);

// True when the bytes start with the binary glTF magic.
bool hasGlbMagic(const std::string& bytes);
