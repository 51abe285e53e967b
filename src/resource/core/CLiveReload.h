#pragma once

#include "base/ResourceTypes.h"
#include "debug/CLogger.h"

#include <set>
#include <string>
#include <vector>

class CDescriptionFileReader;
class CResourceFileReader;
class CResourceNotifier;
template <typename Record>
class CResourceStore;
struct SResourceStores;

// One live reload of the meshes, images, materials, texts and shader programs read from a batch of changed files:
// each is read again through its load path, and a record that differs replaces the stored one once every listener
// has taken it into use.
class CLiveReload {
public:
    // site: where "Reloaded" and "keeping the previous version" are said.
    CLiveReload(SResourceStores& stores, CResourceNotifier& notifier, const CResourceFileReader& files,
                const CDescriptionFileReader& descriptions, const SLogSite& site);

    void reload(const std::vector<std::string>& changedFiles);

private:
    // The texts that changed.
    std::set<ResourceId> reloadTexts(const std::vector<std::string>& changedFiles);
    void reloadShaders(const std::vector<std::string>& changedFiles, const std::set<ResourceId>& changedTexts);
    void reloadImage(const std::string& file, ResourceId id);
    void reloadMesh(const std::string& file, ResourceId id);
    void reloadMaterial(const std::string& file, ResourceId id);
    template <typename Record>
    bool replaceIfChanged(CResourceStore<Record>& records, EResourceType type, ResourceId id, Record record,
                          const std::string& file);

    SResourceStores& stores;
    CResourceNotifier& notifier;
    const CResourceFileReader& files;
    const CDescriptionFileReader& descriptions;
    SLogSite site;
};
