/*
 * Decides whether a file named by a model may be opened, by resolving the name and the permitted
 * folders to absolute paths and comparing them component by component. The constructor resolves
 * the folders once per object, so an asset root set later does not reach objects that already
 * exist. locate() joins the reference to the model's folder, lets contains() judge the result, and
 * hands out the joined path rather than the resolved one.
 */
#include "io/model/CModelFolder.h"

#include "io/model/ModelText.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string& assetRootName() {
    static std::string name;
    return name;
}

// The path with links, "." and ".." resolved as far as it exists, and the rest normalised; empty when it cannot be
// resolved (a link loop, say), which no folder contains.
fs::path resolved(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path.empty() ? "." : path, error);
    if (error) {
        return {};
    }
    fs::path result = fs::weakly_canonical(absolute, error);
    if (error) {
        return {};
    }
    // A trailing separator leaves an empty last component, which would keep "/a/b/" from matching
    // the start of "/a/b/c".
    if (result.has_relative_path() && result.filename().empty()) {
        result = result.parent_path();
    }
    return result;
}

bool isWithin(const fs::path& path, const fs::path& folder) {
    // Without this test an empty folder, as for an unset asset root, would count as the start of
    // every path.
    if (path.empty() || folder.empty()) {
        return false;
    }
    // Comparing whole components keeps "/models/carpet" out of "/models/car", which a comparison
    // of characters would let in.
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

} // namespace

CModelFolder::CModelFolder(const std::string& modelFile)
    : modelFile(modelFile), modelFolder(folderOf(modelFile)), root(resolved(modelFolder)),
      assetRoot(assetRootName().empty() ? fs::path() : resolved(assetRootName())) {}

void CModelFolder::setAssetRoot(const std::string& folder) {
    assetRootName() = folder;
}

bool CModelFolder::locate(const std::string& what, const std::string& reference, std::string& path,
                          std::string& refusal) const {
    path = modelFolder + reference;
    if (!fs::path(reference).is_absolute() && contains(path)) {
        return true;
    }
    const std::string allowed = "its folder " + (modelFolder.empty() ? std::string("./") : modelFolder) +
                                (assetRootName().empty() ? "" : " and the asset root " + assetRootName());
    refusal = "The model file " + modelFile + " names " + what + " " + reference + ", which lies outside " + allowed +
              "; a model's files are read only at or below its own folder (or --asset-root).";
    return false;
}

bool CModelFolder::contains(const std::string& path) const {
    const fs::path file = resolved(path);
    return isWithin(file, root) || isWithin(file, assetRoot);
}
