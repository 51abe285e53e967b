#include "resource/core/CResourceManager.h"

#include "debug/CLogger.h"
#include "resource/core/ResourceFileReaders.h"
#include "resource/core/ResourceManagerInternals.h"

#include <algorithm>
#include <utility>

// Live reload: files changed on disk are read again, and each record that changed replaces the stored one once every
// listener has taken it.

namespace {

bool usesAnyOf(const SShaderData& program, const std::set<ResourceId>& strings) {
    for (const ResourceId stage :
         {program.vertex, program.tessControl, program.tessEvaluation, program.geometry, program.fragment}) {
        if (strings.count(stage) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void CResourceManager::reloadFiles(const std::vector<std::string>& files) {
    beginLoad();
    // Sources first, so that the programs built from them are rebuilt once, after all their sources changed.
    const std::set<ResourceId> changedStrings = reloadTexts(files);
    reloadShaders(files, changedStrings);
    for (const std::string& file : files) {
        ResourceId id = kInvalidResourceId;
        if (findCached(imageCache, file, id)) {
            reloadImage(file, id);
        }
        if (findCached(meshCache, file, id)) {
            reloadMesh(file, id);
        }
        if (findCached(materialCache, file, id)) {
            reloadMaterial(file, id);
        }
    }
    for (auto& model : modelCache) {
        const std::vector<std::string>& imageFiles = model.second.imageFiles;
        const bool affected = std::any_of(files.begin(), files.end(), [&](const std::string& file) {
            return file == model.first || std::find(imageFiles.begin(), imageFiles.end(), file) != imageFiles.end();
        });
        if (affected) {
            reloadModel(model.first, model.second);
        }
    }
}

std::set<ResourceId> CResourceManager::reloadTexts(const std::vector<std::string>& files) {
    std::set<ResourceId> affected;
    for (const std::string& file : files) {
        for (const auto& text : textSources) {
            const std::vector<std::string>& includes = text.second.includeFiles;
            if (text.second.file == file || std::find(includes.begin(), includes.end(), file) != includes.end()) {
                affected.insert(text.first);
            }
        }
    }
    std::set<ResourceId> changed;
    for (const ResourceId id : affected) {
        STextSource& source = textSources[id];
        std::string text;
        std::vector<std::string> includeFiles;
        const bool read = readText(source.file, source.preprocessed, text, includeFiles);
        // Also after a failure: creating a missing include file must bring the source back.
        rememberIncludeFiles(source, includeFiles);
        if (!read) {
            keepPreviousVersion(source.file);
            continue;
        }
        // Compilers number lines by the new text, so its files are numbered before listeners compile it.
        const std::vector<std::string> previousNumbers = source.numberedFiles;
        numberFiles(source, includeFiles);
        if (replaceIfChanged(strings, EResourceType::String, id, std::move(text), source.file)) {
            changed.insert(id);
        } else {
            source.numberedFiles = previousNumbers;
        }
    }
    return changed;
}

void CResourceManager::reloadShaders(const std::vector<std::string>& files,
                                     const std::set<ResourceId>& changedStrings) {
    std::set<ResourceId> rebuilt;
    for (const std::string& file : files) {
        ResourceId id = kInvalidResourceId;
        if (!findCached(shaderCache, file, id)) {
            continue;
        }
        SShaderData program;
        if (!readShader(file, program)) {
            keepPreviousVersion(file);
        } else if (replaceIfChanged(shaders, EResourceType::Shader, id, program, file)) {
            rebuilt.insert(id);
        }
    }
    // Programs whose sources changed are linked again once, after all their sources were compiled.
    for (const auto& program : shaders) {
        if (rebuilt.count(program.first) == 0 && usesAnyOf(program.second, changedStrings)) {
            notifyChanged(EResourceType::Shader, program.first);
        }
    }
}

void CResourceManager::reloadImage(const std::string& file, ResourceId id) {
    SImageData image;
    // The format asked for by the first load stays, as for a repeated load of the same name.
    const EColorFormat colorFormat = images[id].colorFormat;
    if (!chargeImage(file, colorFormat) || !readImage(file, colorFormat, image)) {
        keepPreviousVersion(file);
    } else {
        replaceIfChanged(images, EResourceType::Image, id, std::move(image), file);
    }
}

void CResourceManager::reloadMesh(const std::string& file, ResourceId id) {
    SMeshData mesh;
    if (!readMesh(file, mesh)) {
        keepPreviousVersion(file);
    } else {
        replaceIfChanged(meshes, EResourceType::Mesh, id, std::move(mesh), file);
    }
}

void CResourceManager::reloadMaterial(const std::string& file, ResourceId id) {
    SMaterialData material;
    if (!readMaterial(file, material)) {
        keepPreviousVersion(file);
    } else {
        replaceIfChanged(materials, EResourceType::Material, id, material, file);
    }
}

// A save that changed nothing costs no rebuild. "Reloaded" is said only once every listener uses the new version;
// when one cannot, the previous record comes back (and the new one, with its pixels or vertices, is freed).
template <typename Record>
bool CResourceManager::replaceIfChanged(std::map<ResourceId, Record>& records, EResourceType type, ResourceId id,
                                        Record record, const std::string& file) {
    Record& stored = records[id];
    if (stored == record) {
        return false;
    }
    std::swap(stored, record);
    if (!notifyChanged(type, id)) {
        std::swap(stored, record);
        keepPreviousVersion(file);
        return false;
    }
    LOG_INFO("CResourceManager::reloadFiles", "Reloaded %s.", file.c_str());
    return true;
}
