#pragma once

#include <json/value.h>

#include <string>

class CLoadBudget;

// Charges what a glTF document declares, read from its JSON before the parser builds anything of it: its nodes,
// the primitives of its meshes and those its nodes place (each placement becomes a part with a mesh of its own),
// and the vertex and index data of the placed primitives as the converter will hold them (positions, normals,
// texture coordinates and 32-bit indices, from each accessor's element count; a primitive without normals is given
// flat ones, a vertex per corner). False, with error the budget's refusal, when it does not fit.
bool chargeGltfDeclaredSizes(const Json::Value& root, const std::string& file, CLoadBudget& budget, std::string& error);
