#pragma once

#include "base/ResourceTypes.h"

#include <string>
#include <vector>

// The readers behind the resource manager's load and reload operations: each reads one data file into a record, or
// logs why it cannot and answers false.

// An OBJ (its first shape) or ONI mesh, by the file's extension.
bool readMesh(const std::string& file, SMeshData& mesh);
bool readImage(const std::string& file, EColorFormat colorFormat, SImageData& image);
// Shader sources are preprocessed; includeFiles receives every include file tried, also when one fails.
bool readText(const std::string& file, bool preprocess, std::string& text, std::vector<std::string>& includeFiles);
