#include "resource/core/CLiveReload.h"

#include "resource/core/CDescriptionFileReader.h"
#include "resource/core/CResourceFileReader.h"
#include "resource/core/CResourceNotifier.h"
#include "resource/core/SResourceLogSites.h"
#include "resource/core/SResourceStores.h"

#include <utility>

namespace {

bool usesAnyOf(const SShaderData& program, const std::set<ResourceId>& texts) {
    for (const ResourceId stage :
         {program.vertex, program.tessControl, program.tessEvaluation, program.geometry, program.fragment}) {
        if (texts.count(stage) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

CLiveReload::CLiveReload(SResourceStores& stores, CResourceNotifier& notifier, const CResourceFileReader& files,
                         const CDescriptionFileReader& descriptions, const SLogSite& site)
    : stores(stores), notifier(notifier), files(files), descriptions(descriptions), site(site) {}

void CLiveReload::reload(const std::vector<std::string>& changedFiles) {
    // Sources first, so that the programs built from them are rebuilt once, after all their sources changed.
    const std::set<ResourceId> changedTexts = reloadTexts(changedFiles);
    reloadShaders(changedFiles, changedTexts);
    for (const std::string& file : changedFiles) {
        ResourceId id = kInvalidResourceId;
        if (stores.images.findByName(file, id)) {
            reloadImage(file, id);
        }
        if (stores.meshes.findByName(file, id)) {
            reloadMesh(file, id);
        }
        if (stores.materials.findByName(file, id)) {
            reloadMaterial(file, id);
        }
    }
}

std::set<ResourceId> CLiveReload::reloadTexts(const std::vector<std::string>& changedFiles) {
    std::set<ResourceId> changed;
    for (const ResourceId id : stores.texts.readFrom(changedFiles)) {
        const STextSource source = *stores.texts.find(id);
        std::string text;
        std::vector<std::string> includeFiles;
        const bool read = files.readText(source.file, source.preprocessed, text, includeFiles);
        stores.texts.addIncludeFiles(id, includeFiles);
        if (!read) {
            logKeptPreviousVersion(site, source.file);
            continue;
        }
        // Compilers number lines by the new text, so its files are numbered before listeners compile it.
        std::vector<std::string> previousNumbers = stores.texts.renumber(id, includeFiles);
        if (replaceIfChanged(stores.strings, EResourceType::String, id, std::move(text), source.file)) {
            changed.insert(id);
        } else {
            stores.texts.restoreNumbering(id, std::move(previousNumbers));
        }
    }
    return changed;
}

void CLiveReload::reloadShaders(const std::vector<std::string>& changedFiles,
                                const std::set<ResourceId>& changedTexts) {
    std::set<ResourceId> rebuilt;
    for (const std::string& file : changedFiles) {
        ResourceId id = kInvalidResourceId;
        if (!stores.shaders.findByName(file, id)) {
            continue;
        }
        SShaderData program;
        if (!descriptions.readShader(file, program)) {
            logKeptPreviousVersion(site, file);
        } else if (replaceIfChanged(stores.shaders, EResourceType::Shader, id, program, file)) {
            rebuilt.insert(id);
        }
    }
    // Programs whose sources changed are linked again once, after all their sources were compiled.
    for (const auto& program : stores.shaders.all()) {
        if (rebuilt.count(program.first) == 0 && usesAnyOf(program.second, changedTexts)) {
            notifier.notify(EResourceType::Shader, program.first, EResourceEvent::Changed);
        }
    }
}

void CLiveReload::reloadImage(const std::string& file, ResourceId id) {
    const SImageData* current = stores.images.find(id);
    if (current == nullptr) {
        return;
    }
    SImageData image;
    // The format asked for by the first load stays, as for a repeated load of the same name.
    if (!files.readImage(file, current->colorFormat, image)) {
        logKeptPreviousVersion(site, file);
    } else {
        replaceIfChanged(stores.images, EResourceType::Image, id, std::move(image), file);
    }
}

void CLiveReload::reloadMesh(const std::string& file, ResourceId id) {
    SMeshData mesh;
    if (!files.readMesh(file, mesh)) {
        logKeptPreviousVersion(site, file);
    } else {
        replaceIfChanged(stores.meshes, EResourceType::Mesh, id, std::move(mesh), file);
    }
}

void CLiveReload::reloadMaterial(const std::string& file, ResourceId id) {
    SMaterialData material;
    if (!descriptions.readMaterial(file, material)) {
        logKeptPreviousVersion(site, file);
    } else {
        replaceIfChanged(stores.materials, EResourceType::Material, id, material, file);
    }
}

// A save that changed nothing costs no rebuild. "Reloaded" is said only once every listener uses the new version;
// when one cannot, the previous record comes back (and the new one, with its pixels or vertices, is freed).
template <typename Record>
bool CLiveReload::replaceIfChanged(CResourceStore<Record>& records, EResourceType type, ResourceId id, Record record,
                                   const std::string& file) {
    Record* stored = records.find(id);
    if (stored == nullptr || *stored == record) {
        return false;
    }
    std::swap(*stored, record);
    if (!notifier.notify(type, id, EResourceEvent::Changed)) {
        std::swap(*records.find(id), record);
        logKeptPreviousVersion(site, file);
        return false;
    }
    LOG_INFO_AT(site, "Reloaded %s.", file.c_str());
    return true;
}
