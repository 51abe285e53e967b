#pragma once

#include "base/ResourceTypes.h"
#include "resource/core/CImagePrefetch.h"
#include "resource/core/CModelImporter.h"
#include "resource/core/SResourceLogSites.h"

#include <memory>
#include <string>
#include <vector>

class CLoadBudget;

// Reads the data files behind the resource manager's load and reload operations: each read fills one record, or
// logs why it cannot, at the manager's site for that kind, and answers false. What a file declares is charged to
// the load's budget before it is decoded.
class CResourceFileReader {
public:
    // The budget and the sites must outlive the reader.
    CResourceFileReader(CLoadBudget& budget, const SResourceLogSites& sites) : budget(budget), sites(sites) {}

    // An OBJ (its first shape) or ONI mesh, by the file's extension.
    bool readMesh(const std::string& file, SMeshData& mesh) const;
    // Charged by the image's header, then decoded.
    bool readImage(const std::string& file, EColorFormat colorFormat, SImageData& image) const;
    // As readImage, but an image the prefetch decoded is taken from it (and charged by its pixels) instead.
    bool takeOrReadImage(const std::string& file, EColorFormat colorFormat, SImageData& image) const;
    // Shader sources are preprocessed; includeFiles receives every include file tried, also when one fails.
    bool readText(const std::string& file, bool preprocess, std::string& text,
                  std::vector<std::string>& includeFiles) const;
    // A whole model made into records; the images it cannot read are listed in the result, not logged.
    bool readModel(const std::string& file, SModelResources& model) const;

    void setImagePrefetch(std::shared_ptr<CImagePrefetch> prefetch) { imagePrefetch = std::move(prefetch); }

private:
    bool readObjMesh(const std::string& file, SMeshData& mesh) const;
    bool readOniMesh(const std::string& file, SMeshData& mesh) const;
    bool chargeImage(const std::string& file, EColorFormat colorFormat) const;
    bool chargeImageBytes(const std::string& file, const SImageData& image) const;

    CLoadBudget& budget;
    const SResourceLogSites& sites;
    std::shared_ptr<CImagePrefetch> imagePrefetch;
};
