#pragma once

#include <filesystem>
#include <string>

// Where the files a model names (buffers, images, material libraries) may be read from: at or below the folder of
// the model file, or at or below the asset root when one is set. Names are compared once links and ".." are
// resolved, so neither a ".." that climbs out nor a link inside the folder that points out of it reaches a file
// elsewhere.
class CModelFolder {
public:
    explicit CModelFolder(const std::string& modelFile);

    // One folder, besides each model's own, below which models may read the files they name; empty for none. Set
    // once at start-up, before any model is read.
    static void setAssetRoot(const std::string& folder);

    // A file the model names (decoded, folders separated by '/'), relative to the model's folder: true with path set
    // to the name to open it by when it lies within the allowed folders; false when it is absolute or lies outside,
    // with refusal one sentence naming the model, what (such as "the buffer") and the reference.
    bool locate(const std::string& what, const std::string& reference, std::string& path, std::string& refusal) const;

    // True when a path, as it would be opened, lies within the allowed folders.
    bool contains(const std::string& path) const;

private:
    std::string modelFile;
    std::string modelFolder;
    std::filesystem::path root;
    std::filesystem::path assetRoot;
};
