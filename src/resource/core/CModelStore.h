#pragma once

#include "base/ResourceTypes.h"
#include "io/FileIdentity.h"
#include "resource/core/CModelImporter.h"
#include "resource/core/SResourceLogSites.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CResourceFileReader;
class CResourceNotifier;
struct SResourceStores;

// The models a resource manager read: each part of a model file is a mesh and a material record, with the model's
// images shared between its materials. A model file read under another spelling is found again.
class CModelStore {
public:
    // The stores, the notifier and the sites must outlive this store.
    CModelStore(SResourceStores& stores, CResourceNotifier& notifier, const SResourceLogSites& sites)
        : stores(stores), notifier(notifier), sites(sites) {}
    CModelStore(const CModelStore&) = delete;
    CModelStore& operator=(const CModelStore&) = delete;

    bool find(const std::string& file, std::vector<SModelPartResource>& parts) const;
    // Stores the model's records (listeners hear Created for each) and answers its parts.
    void add(const std::string& file, SModelResources model, std::vector<SModelPartResource>& parts);
    // Removes the model's meshes, materials and images, telling listeners Removed for each first.
    void release(const std::string& file);
    // Reads the models made from any of these files again; see CResourceManager::reloadFiles.
    void reload(const std::vector<std::string>& files, const CResourceFileReader& reader);

private:
    struct SModelRecord {
        std::vector<SModelPartResource> parts;
        std::vector<ResourceId> images;
        std::vector<ResourceId> materials;
        std::vector<std::string> imageFiles;
        std::set<std::string> unreadableImages; // of the version in use
    };

    template <typename Store>
    void remove(Store& records, EResourceType type, ResourceId id);
    void reloadModel(const std::string& file, SModelRecord& record, const CResourceFileReader& reader);
    bool keepsItsImages(const SModelResources& model, const SModelRecord& record) const;
    bool replaceParts(SModelResources& model, const SModelRecord& record);

    SResourceStores& stores;
    CResourceNotifier& notifier;
    const SResourceLogSites& sites;
    std::map<std::string, SModelRecord> models;
    std::map<SFileIdentity, std::string> identities;
};
