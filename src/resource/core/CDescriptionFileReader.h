#pragma once

#include "base/ResourceTypes.h"
#include "resource/core/CImagePrefetch.h"
#include "resource/core/SResourceLogSites.h"

#include <functional>
#include <string>

class IResourceManager;

// Reads material and shader program description files. What a description names (images, a program, stage
// sources) is loaded through the manager's own loads and caches, so that it exists before the record that refers
// to it. A read that fails logs why at the manager's site for that kind.
class CDescriptionFileReader {
public:
    // Loads a stage source as a preprocessed text through the text cache.
    using LoadShaderSource = std::function<ResourceId(const std::string&)>;

    // The manager and the sites must outlive the reader.
    CDescriptionFileReader(IResourceManager& resources, LoadShaderSource loadShaderSource,
                           const SResourceLogSites& sites);

    bool readMaterial(const std::string& file, SMaterialData& material) const;
    bool readShader(const std::string& file, SShaderData& program) const;
    // The images a material file names, in the formats its load asks for; empty when the file cannot be read.
    // Logs nothing, so that a prefetch thread may call it.
    static CImagePrefetch::Requests imagesNamedBy(const std::string& materialFile);

private:
    IResourceManager& resources;
    LoadShaderSource loadShaderSource;
    const SResourceLogSites& sites;
};
