/*
 * Puts the images, materials and meshes of imported models into the shared stores and remembers,
 * per model file, which ids belong to it. add stores the records and files their ids under the
 * model's name; find then answers a repeated load from there, even when the file is reached by
 * another path. release takes the records out again. reload reads affected models anew and puts
 * changed data behind the ids already handed out, so parts given to callers stay usable. The
 * notifier is told of each record added, changed or removed.
 */
#include "resource/core/CModelStore.h"

#include "resource/core/CResourceFileReader.h"
#include "resource/core/CResourceNotifier.h"
#include "resource/core/SResourceStores.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// A part of a model read again replaces the stored one unless they are equal.
template <typename Record>
bool replaceIfChanged(CResourceStore<Record>& records, ResourceId id, Record record) {
    Record* stored = records.find(id);
    // An id that is no longer stored also gives false, so the caller announces nothing for it.
    if (stored == nullptr || *stored == record) {
        return false;
    }
    *stored = std::move(record);
    return true;
}

// Turns an index within the model into a store id: with ids {7, 8, 9}, index 2 gives 9 and -1
// gives kInvalidResourceId. An index of zero or more must be below ids.size().
ResourceId idOf(const std::vector<ResourceId>& ids, int index) {
    return index < 0 ? kInvalidResourceId : ids[static_cast<std::size_t>(index)];
}

SMaterialData materialOf(const SModelMaterialImages& images, const std::vector<ResourceId>& imageIds) {
    return SMaterialData{idOf(imageIds, images.diffuse), idOf(imageIds, images.normal), idOf(imageIds, images.specular),
                         idOf(imageIds, images.glow),    idOf(imageIds, images.alpha),  kInvalidResourceId};
}

// Only the names are kept, because keepsItsImages compares by name; the reasons are logged when
// they occur.
std::set<std::string> namesOf(const std::vector<SUnreadableModelImage>& images) {
    std::set<std::string> names;
    for (const SUnreadableModelImage& image : images) {
        names.insert(image.name);
    }
    return names;
}

} // namespace

bool CModelStore::find(const std::string& file, std::vector<SModelPartResource>& parts) const {
    SFileIdentity identity;
    // Without an identity, or with one not seen before, the lookup falls back to the name as
    // given. parts is left untouched when nothing is found.
    const auto same = fileIdentityOf(file, identity) ? identities.find(identity) : identities.end();
    const auto cached = models.find(same != identities.end() ? same->second : file);
    if (cached == models.end()) {
        return false;
    }
    parts = cached->second.parts;
    return true;
}

void CModelStore::add(const std::string& file, SModelResources model, std::vector<SModelPartResource>& parts) {
    for (const SUnreadableModelImage& image : model.unreadableImages) {
        LOG_WARNING_AT(sites.model,
                       "The image %s could not be read (%s); the materials that use it are drawn with the default "
                       "material.",
                       image.name.c_str(), image.reason.c_str());
    }
    SModelRecord record;
    record.imageFiles = model.imageFiles;
    record.unreadableImages = namesOf(model.unreadableImages);
    // Images go in first, then materials, then meshes, since each step needs the ids made by the
    // one before.
    for (SImageData& image : model.images) {
        record.images.push_back(stores.images.add(std::move(image)));
        notifier.notify(EResourceType::Image, record.images.back(), EResourceEvent::Created);
    }
    for (const SModelMaterialImages& images : model.materials) {
        record.materials.push_back(stores.materials.add(materialOf(images, record.images)));
        notifier.notify(EResourceType::Material, record.materials.back(), EResourceEvent::Created);
    }
    for (std::size_t i = 0; i < model.meshes.size(); ++i) {
        const ResourceId mesh = stores.meshes.add(std::move(model.meshes[i]));
        notifier.notify(EResourceType::Mesh, mesh, EResourceEvent::Created);
        // partMaterials holds indices into the model's materials: with material ids {10, 11} and
        // partMaterials {0, 0, 1}, the third part gets 11.
        record.parts.push_back({mesh, record.materials[model.partMaterials[i]]});
    }
    stores.sourceFiles.remember(file);
    for (const std::string& imageFile : record.imageFiles) {
        stores.sourceFiles.remember(imageFile);
    }
    // Copied out before record is moved into the map on the next line.
    parts = record.parts;
    models[file] = std::move(record);
    SFileIdentity identity;
    if (fileIdentityOf(file, identity)) {
        // emplace keeps a name already filed for this identity.
        identities.emplace(identity, file);
    }
}

// file must be the name under which add stored the model; other paths are not resolved here.
void CModelStore::release(const std::string& file) {
    const auto found = models.find(file);
    if (found == models.end()) {
        return;
    }
    // The ids are moved out first, as erasing the entry destroys its record.
    const SModelRecord record = std::move(found->second);
    models.erase(found);
    for (auto same = identities.begin(); same != identities.end();) {
        // An identity left behind would keep pointing to the erased name, and add could not file a
        // new name for it.
        same = same->second == file ? identities.erase(same) : std::next(same);
    }
    // The reverse of the order in add: users go before what they refer to, so no stored material
    // of this model names an image already removed.
    for (const SModelPartResource& part : record.parts) {
        remove(stores.meshes, EResourceType::Mesh, part.mesh);
    }
    for (const ResourceId material : record.materials) {
        remove(stores.materials, EResourceType::Material, material);
    }
    for (const ResourceId image : record.images) {
        remove(stores.images, EResourceType::Image, image);
    }
}

template <typename Store>
void CModelStore::remove(Store& records, EResourceType type, ResourceId id) {
    if (records.find(id) != nullptr) {
        // Announced before the erase, so that listeners can still look the record up.
        notifier.notify(type, id, EResourceEvent::Removed);
        records.erase(id);
    }
}

void CModelStore::reload(const std::vector<std::string>& files, const CResourceFileReader& reader) {
    for (auto& model : models) {
        const std::vector<std::string>& imageFiles = model.second.imageFiles;
        // Names are compared as text. A model is read once per batch, even when several of its
        // files changed.
        const bool affected = std::any_of(files.begin(), files.end(), [&](const std::string& file) {
            return file == model.first || std::find(imageFiles.begin(), imageFiles.end(), file) != imageFiles.end();
        });
        if (affected) {
            reloadModel(model.first, model.second, reader);
        }
    }
}

// A model keeps its ids when it is read again with as many images, materials and parts as before; records that
// differ are replaced and announced. A model whose structure changed keeps its previous version.
void CModelStore::reloadModel(const std::string& file, SModelRecord& record, const CResourceFileReader& reader) {
    SModelResources model;
    if (!reader.readModel(file, model) || !keepsItsImages(model, record)) {
        logKeptPreviousVersion(sites.reload, file);
        return;
    }
    // replaceParts pairs old and new records by position, so the counts must match before anything
    // is replaced.
    if (model.images.size() != record.images.size() || model.materials.size() != record.materials.size() ||
        model.meshes.size() != record.parts.size()) {
        LOG_WARNING_AT(sites.reload,
                       "The model file %s now has other parts, materials or images; load the scene again to see them.",
                       file.c_str());
        return;
    }
    const bool changed = replaceParts(model, record);
    // Updated even when no record changed: an image that has become readable leaves the set, and a
    // later failure to read it then stops the reload.
    record.unreadableImages = namesOf(model.unreadableImages);
    if (changed) {
        LOG_INFO_AT(sites.reload, "Reloaded %s.", file.c_str());
    }
}

// An image that was drawn before and cannot be read now (a broken save, a deleted file) keeps the whole model as it
// was; images that were unreadable before as well do not stop a reload.
bool CModelStore::keepsItsImages(const SModelResources& model, const SModelRecord& record) const {
    // The loop goes on after the first failure so that every newly unreadable image is logged.
    bool readable = true;
    for (const SUnreadableModelImage& image : model.unreadableImages) {
        if (record.unreadableImages.count(image.name) == 0) {
            LOG_ERROR_AT(sites.reload, "The image %s could not be read (%s).", image.name.c_str(),
                         image.reason.c_str());
            readable = false;
        }
    }
    return readable;
}

// True when any record changed.
bool CModelStore::replaceParts(SModelResources& model, const SModelRecord& record) {
    bool changed = false;
    for (std::size_t i = 0; i < record.images.size(); ++i) {
        if (replaceIfChanged(stores.images, record.images[i], std::move(model.images[i]))) {
            notifier.notify(EResourceType::Image, record.images[i], EResourceEvent::Changed);
            changed = true;
        }
    }
    for (std::size_t i = 0; i < record.materials.size(); ++i) {
        // Built with the stored image ids, so a material whose indices are unchanged compares
        // equal even if the pixels behind them were replaced.
        if (replaceIfChanged(stores.materials, record.materials[i], materialOf(model.materials[i], record.images))) {
            notifier.notify(EResourceType::Material, record.materials[i], EResourceEvent::Changed);
            changed = true;
        }
    }
    for (std::size_t i = 0; i < record.parts.size(); ++i) {
        if (replaceIfChanged(stores.meshes, record.parts[i].mesh, std::move(model.meshes[i]))) {
            notifier.notify(EResourceType::Mesh, record.parts[i].mesh, EResourceEvent::Changed);
            changed = true;
        }
    }
    return changed;
}
