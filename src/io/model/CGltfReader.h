#pragma once

#include "io/CLoadBudget.h"
#include "io/model/CModelFolder.h"
#include "io/model/SModelData.h"

#include <json/value.h>

#include <optional>
#include <set>
#include <string>

namespace tinygltf {
class Model;
}

// Reads a glTF 2.0 model (.gltf with external or embedded buffers, or .glb) into parts, materials and images.
// Everything it opens goes through the data-file limits and lies within the model's folders. Refuses glTF 1.0 and
// required extensions it cannot honour before parsing, then leaves the checks of the content to the converter. Image
// files are not read here: they are named, so that they load (and reload) like any other image.
class CGltfReader {
public:
    // What the document declares is charged to budget before the parser builds it; a budget of its own without one.
    CGltfReader() = default;
    explicit CGltfReader(CLoadBudget& budget) : budget(&budget) {}
    CGltfReader(const CGltfReader&) = delete;
    CGltfReader& operator=(const CGltfReader&) = delete;

    // On false, error is one sentence naming the file and the reason. Throws nothing.
    bool read(const std::string& file, SModelData& model, std::string& error);

    // The same for bytes already read; file names them and is where external buffers and images are found from.
    bool readBytes(const std::string& file, const std::string& bytes, SModelData& model, std::string& error);

private:
    bool checkDocument(const std::string& json, std::string& error);
    bool checkBuffers(const Json::Value& buffers, std::string& error) const;
    bool parse(const std::string& bytes, bool binary, tinygltf::Model& gltf, std::string& error);
    void collectImages(const tinygltf::Model& gltf, SModelData& model) const;
    bool locateImageFile(const std::string& uri, std::string& path, SModelData& model) const;

    CLoadBudget ownBudget;
    CLoadBudget* budget = &ownBudget;
    std::string file;
    std::string folder;
    std::optional<CModelFolder> modelFolder;
    // Files that are images: the parser is kept from reading them.
    std::set<std::string> imageFiles;
};
