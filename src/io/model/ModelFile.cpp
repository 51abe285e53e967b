/*
 * Chooses a reader from the file name's extension alone and passes on that reader's result and
 * error. The name check and the load share one extension helper, but each lists the extensions
 * itself, so a new format has to be added to both.
 */
#include "io/model/ModelFile.h"

#include "io/CLoadBudget.h"
#include "io/model/CGltfReader.h"
#include "io/model/CObjMtlReader.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowerCaseExtension(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.find_last_of('/');
    // A dot before the last slash belongs to a folder: "models.v2/house" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string extension = file.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

bool isModelFileName(const std::string& file) {
    const std::string extension = lowerCaseExtension(file);
    return extension == "gltf" || extension == "glb" || extension == "obj";
}

bool readModelFile(const std::string& file, SModelData& model, std::string& error, CLoadBudget* budget) {
    CLoadBudget ownBudget;
    // The fallback budget lives until this call returns, so it outlasts the glTF reader
    // constructed with it.
    CLoadBudget& charged = budget != nullptr ? *budget : ownBudget;
    const std::string extension = lowerCaseExtension(file);
    if (extension == "obj") {
        return CObjMtlReader().read(file, model, error, charged);
    }
    if (extension == "gltf" || extension == "glb") {
        return CGltfReader(charged).read(file, model, error);
    }
    error = "The model file " + file + " is not a model file: models are read from .gltf, .glb and .obj files.";
    return false;
}
