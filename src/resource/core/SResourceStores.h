#pragma once

#include "base/ResourceTypes.h"
#include "resource/core/CResourceStore.h"
#include "resource/core/CSourceFileList.h"
#include "resource/core/CTextSources.h"

#include <string>

// Every record of a resource manager, one store per kind, with the files they were read from. Meshes and images
// are found again under another spelling of their file; the kinds read from description files and texts by name.
struct SResourceStores {
    SResourceStores() = default;
    SResourceStores(const SResourceStores&) = delete;
    SResourceStores& operator=(const SResourceStores&) = delete;

    CSourceFileList sourceFiles;
    CResourceStore<SMeshData> meshes{sourceFiles, EFileMatch::NameOrSameFile};
    CResourceStore<SImageData> images{sourceFiles, EFileMatch::NameOrSameFile};
    CResourceStore<SMaterialData> materials{sourceFiles, EFileMatch::Name};
    CResourceStore<std::string> strings{sourceFiles, EFileMatch::Name};
    CResourceStore<SShaderData> shaders{sourceFiles, EFileMatch::Name};
    CTextSources texts{sourceFiles};
};
