#pragma once

#include "io/model/SModelData.h"

class CLoadBudget;

#include <string>

// Reads an OBJ model with the MTL libraries it names (found beside it): every shape-and-material pair becomes
// one part. Texture names in MTL files may use backslashes. A missing MTL file gives a warning, and its parts the
// default material. Everything it opens goes through the data-file limits and lies within the model's folders; a
// library named by several paths is read once, and the vertex and index data of its faces are charged to the load's
// budget before they are built.
class CObjMtlReader {
public:
    // On false, error is one sentence naming the file and the reason. Throws nothing.
    bool read(const std::string& file, SModelData& model, std::string& error, CLoadBudget& budget) const;
};
