/*
 * Turns a model file into image, material and mesh records, and later refreshes or drops those
 * records together. Loading and reloading share one reading step that fills a temporary set of
 * resources, so a file that fails to read leaves the stored records as they were. The cached model
 * record keeps the ids in the order the importer produced them, and a reload matches new data to
 * old ids by that position. Images are stored first, then materials, then meshes, since materials
 * name image ids and parts name material ids; a release goes the other way.
 */
#include "resource/core/CResourceManager.h"

#include "debug/CLogger.h"
#include "io/model/ModelFile.h"
#include "io/model/ModelText.h"
#include "resource/core/ResourceManagerInternals.h"

#include <set>
#include <utility>

// Models: each part of a model file becomes a mesh and a material record, with the model's images shared between
// its materials.

namespace {

template <typename Record>
// A part of a model read again replaces the stored one unless they are equal.
bool replaceRecordIfChanged(std::map<ResourceId, Record>& records, ResourceId id, Record record) {
    // Indexing creates a default record when the id has none, so callers pass ids taken from a
    // model record. Sending the notice is left to the caller, which learns from the return value
    // whether there is anything to announce.
    Record& stored = records[id];
    if (stored == record) {
        return false;
    }
    stored = std::move(record);
    return true;
}

// A negative index means the material has no such image. With ids {7, 9}, index 1 gives 9 and
// index -1 gives kInvalidResourceId; an index from 0 up must be below the size of the list.
ResourceId idOf(const std::vector<ResourceId>& ids, int index) {
    return index < 0 ? kInvalidResourceId : ids[static_cast<std::size_t>(index)];
}

// Load and reload both translate image indexes through here, so a material that still points at
// the same positions gets the same ids again and compares equal.
SMaterialData materialOf(const SModelMaterialImages& images, const std::vector<ResourceId>& imageIds) {
    return SMaterialData{idOf(imageIds, images.diffuse), idOf(imageIds, images.normal), idOf(imageIds, images.specular),
                         idOf(imageIds, images.glow),    idOf(imageIds, images.alpha),  kInvalidResourceId};
}

// The reasons are dropped, because keepsItsImages only asks whether a name was already unreadable.
std::set<std::string> namesOf(const std::vector<SUnreadableModelImage>& images) {
    std::set<std::string> names;
    for (const SUnreadableModelImage& image : images) {
        names.insert(image.name);
    }
    return names;
}

} // namespace

bool CResourceManager::loadModel(const std::string& file, std::vector<SModelPartResource>& parts) {
    std::string sameFile;
    // The cache is keyed by the name a model was first loaded under. When the identities know the
    // file under another name, that first name is looked up instead, so a second spelling gets the
    // same parts and ids.
    const auto cached = modelCache.find(findSameFile(modelIdentities, file, sameFile) ? sameFile : file);
    if (cached != modelCache.end()) {
        parts = cached->second.parts;
        return true;
    }
    SModelResources model;
    if (!readModel(file, model)) {
        return false;
    }
    for (const SUnreadableModelImage& image : model.unreadableImages) {
        LOG_WARNING("CResourceManager::loadModel",
                    "The image %s could not be read (%s); the materials that use it are drawn with the default "
                    "material.",
                    image.name.c_str(), image.reason.c_str());
    }
    SModelRecord record;
    record.imageFiles = model.imageFiles;
    record.unreadableImages = namesOf(model.unreadableImages);
    for (SImageData& image : model.images) {
        // Ids are appended in the importer's order, because the materials refer to images by their
        // index in this list.
        record.images.push_back(storeImage(std::move(image)));
    }
    for (const SModelMaterialImages& images : model.materials) {
        const SMaterialData material = materialOf(images, record.images);
        record.materials.push_back(createMaterial(material.diffuseImage, material.normalImage, material.specularImage,
                                                  material.glowImage, material.alphaImage, material.shader));
    }
    for (std::size_t i = 0; i < model.meshes.size(); ++i) {
        const ResourceId mesh = nextMeshId++;
        meshes[mesh] = std::move(model.meshes[i]);
        notifyCreated(EResourceType::Mesh, mesh);
        // Part i joins mesh i with the material its index selects. With partMaterials {0, 0, 1}
        // and material ids {4, 5}, the first two parts share material 4 and the third gets 5.
        record.parts.push_back({mesh, record.materials[model.partMaterials[i]]});
    }
    rememberSourceFile(file);
    for (const std::string& imageFile : record.imageFiles) {
        rememberSourceFile(imageFile);
    }
    // The parts are copied out before the record is moved into the cache, which leaves the local
    // record without them.
    parts = record.parts;
    modelCache[file] = std::move(record);
    rememberSameFile(modelIdentities, file, file);
    return true;
}

void CResourceManager::releaseModel(const std::string& file) {
    const auto found = modelCache.find(file);
    if (found == modelCache.end()) {
        return;
    }
    // The record is moved out first, since erasing the cache entry destroys it while its ids are
    // still needed below. A name that is not a cache key has already returned without effect.
    const SModelRecord record = std::move(found->second);
    modelCache.erase(found);
    for (auto same = modelIdentities.begin(); same != modelIdentities.end();) {
        // Identities that lead to this name must go as well, or a later load would be sent to a
        // cache entry that no longer exists. Taking the iterator that erase returns keeps the walk
        // valid.
        same = same->second == file ? modelIdentities.erase(same) : std::next(same);
    }
    // Parts go before the materials they use, and materials before their images, so a record still
    // stored does not name one already removed.
    for (const SModelPartResource& part : record.parts) {
        removeRecord(meshes, EResourceType::Mesh, part.mesh);
    }
    for (const ResourceId material : record.materials) {
        removeRecord(materials, EResourceType::Material, material);
    }
    for (const ResourceId image : record.images) {
        removeRecord(images, EResourceType::Image, image);
    }
}

template <typename Record>
void CResourceManager::removeRecord(std::map<ResourceId, Record>& records, EResourceType type, ResourceId id) {
    if (records.count(id) != 0) {
        // Listeners are told while the record is still stored, so the notice can still point at
        // it. An id without a record is passed over silently.
        notifyListeners(type, id, EResourceEvent::Removed);
        records.erase(id);
    }
}

bool CResourceManager::readModel(const std::string& file, SModelResources& model) {
    LOG_DEBUG("CResourceManager::loadModel", "Loading model from file %s.", file.c_str());
    SModelData data;
    std::string error;
    if (!readModelFile(file, data, error, &loadBudget)) {
        LOG_ERROR("CResourceManager::loadModel", "%s", error.c_str());
        return false;
    }
    // Taken out before the data is handed to the importer. The warnings are logged only once the
    // import succeeded; a failed read reports just its error.
    std::vector<std::string> warnings = std::move(data.warnings);
    // An exception from the import becomes a logged false, so loadModel and reloadModel have a
    // single kind of failure to handle.
    try {
        if (!CModelImporter(loadBudget, file).import(std::move(data), model, error)) {
            LOG_ERROR("CResourceManager::loadModel", "%s", error.c_str());
            return false;
        }
    } catch (const std::exception& exception) {
        LOG_ERROR("CResourceManager::loadModel", "The model file %s could not be made into resources: %s.",
                  file.c_str(), thrownReason(exception, "model").c_str());
        return false;
    }
    for (const std::string& warning : warnings) {
        LOG_WARNING("CResourceManager::loadModel", "%s", warning.c_str());
    }
    return true;
}

// An image that was drawn before and cannot be read now (a broken save, a deleted file) keeps the whole model as it
// was; images that were unreadable before as well do not stop a reload.
bool CResourceManager::keepsItsImages(const SModelResources& model, const SModelRecord& record) {
    // The loop goes on after the first loss, so one reload reports every image that became
    // unreadable.
    bool readable = true;
    for (const SUnreadableModelImage& image : model.unreadableImages) {
        if (record.unreadableImages.count(image.name) == 0) {
            LOG_ERROR("CResourceManager::reloadFiles", "The image %s could not be read (%s).", image.name.c_str(),
                      image.reason.c_str());
            readable = false;
        }
    }
    return readable;
}

// A model keeps its ids when it is read again with as many images, materials and parts as before; records that
// differ are replaced and announced. A model whose structure changed keeps its previous version.
void CResourceManager::reloadModel(const std::string& file, SModelRecord& record) {
    SModelResources model;
    if (!readModel(file, model)) {
        keepPreviousVersion(file);
        return;
    }
    if (!keepsItsImages(model, record)) {
        keepPreviousVersion(file);
        return;
    }
    // Ids are matched by position, which works only while the counts agree. Nothing has been
    // replaced at this point, so returning keeps the old model whole.
    if (model.images.size() != record.images.size() || model.materials.size() != record.materials.size() ||
        model.meshes.size() != record.parts.size()) {
        LOG_WARNING("CResourceManager::reloadFiles",
                    "The model file %s now has other parts, materials or images; load the scene again to see them.",
                    file.c_str());
        return;
    }
    bool changed = false;
    for (std::size_t i = 0; i < record.images.size(); ++i) {
        if (replaceRecordIfChanged(images, record.images[i], std::move(model.images[i]))) {
            notifyChanged(EResourceType::Image, record.images[i]);
            changed = true;
        }
    }
    for (std::size_t i = 0; i < record.materials.size(); ++i) {
        // Built from the stored image ids, so new pixels in an image do not make its materials
        // differ; only a changed choice of images does.
        if (replaceRecordIfChanged(materials, record.materials[i], materialOf(model.materials[i], record.images))) {
            notifyChanged(EResourceType::Material, record.materials[i]);
            changed = true;
        }
    }
    for (std::size_t i = 0; i < record.parts.size(); ++i) {
        if (replaceRecordIfChanged(meshes, record.parts[i].mesh, std::move(model.meshes[i]))) {
            notifyChanged(EResourceType::Mesh, record.parts[i].mesh);
            changed = true;
        }
    }
    // The next reload is judged against this version: an image that was unreadable at first but
    // has been read since will stop a reload if it fails again.
    record.unreadableImages = namesOf(model.unreadableImages);
    if (changed) {
        LOG_INFO("CResourceManager::reloadFiles", "Reloaded %s.", file.c_str());
    }
}
