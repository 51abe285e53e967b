#pragma once

#include "io/model/SModelData.h"

#include <string>

class CLoadBudget;

// Reads a model file of any supported kind: .gltf and .glb as glTF 2.0, .obj as OBJ with its MTL libraries (the
// extension decides, in any case of letters). On false, error is one sentence naming the file and the reason. What
// the file declares is charged to the load's budget (one of its own when none is given) before it is built.
bool readModelFile(const std::string& file, SModelData& model, std::string& error, CLoadBudget* budget = nullptr);

// True for a file name that readModelFile takes.
bool isModelFileName(const std::string& file);
