/*
 * Tells listeners about changes to the records and gives them direct access to the data. A notice
 * is assembled from the stores by id and also resolves the records that a shader or material
 * names, so a listener need not look them up. The pointers lead into the stores and are not
 * copies, so a listener that needs data after the record is removed must copy it.
 */
#include "resource/core/CResourceNotifier.h"

#include <algorithm>

void CResourceNotifier::add(IResourceListener* listener) {
    // The listener is in the list before onAttach runs, so it also hears of records announced
    // during that call.
    listeners.push_back(listener);
    listener->onAttach(source);
}

void CResourceNotifier::remove(IResourceListener* listener) {
    // Every entry of this listener goes before onDetach, so it gets no notices from then on.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    listener->onDetach(source);
}

bool CResourceNotifier::notify(EResourceType type, ResourceId id, EResourceEvent event) {
    // Indexed, because a listener may add listeners from inside notify and so grow the list. The notice is made
    // again for each listener: one may have stored further records meanwhile (map nodes stay where they are).
    bool taken = true;
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        // The call stands before && taken so that a refusal by one listener does not keep the
        // later ones from being told.
        taken = listeners[i]->notify(noticeOf(type, id, event)) && taken;
    }
    return taken;
}

SResourceNotice CResourceNotifier::noticeOf(EResourceType type, ResourceId id, EResourceEvent event) const {
    SResourceNotice notice{type, id, event};
    notice.source = source;
    const auto textOf = [this](ResourceId text) { return stores.strings.find(text); };
    const auto filesOf = [this](ResourceId text) { return stores.texts.numberedFilesOf(text); };
    const auto imageOf = [this](ResourceId image) { return stores.images.find(image); };
    switch (type) {
    case EResourceType::Mesh:
        notice.mesh = stores.meshes.find(id);
        break;
    case EResourceType::Image:
        notice.image = imageOf(id);
        break;
    case EResourceType::String:
        notice.text = textOf(id);
        notice.textFiles = filesOf(id);
        break;
    case EResourceType::Shader:
        notice.shader = stores.shaders.find(id);
        // Without a record the stage lists keep their initial values. Otherwise both use the same
        // stage order, so entry i of the files belongs to entry i of the sources.
        if (const SShaderData* stages = notice.shader) {
            notice.stageSources = {textOf(stages->vertex), textOf(stages->tessControl), textOf(stages->tessEvaluation),
                                   textOf(stages->geometry), textOf(stages->fragment)};
            notice.stageFiles = {filesOf(stages->vertex), filesOf(stages->tessControl), filesOf(stages->tessEvaluation),
                                 filesOf(stages->geometry), filesOf(stages->fragment)};
        }
        break;
    case EResourceType::Material:
        notice.material = stores.materials.find(id);
        if (const SMaterialData* maps = notice.material) {
            notice.materialImages = {imageOf(maps->diffuseImage), imageOf(maps->normalImage),
                                     imageOf(maps->specularImage), imageOf(maps->glowImage), imageOf(maps->alphaImage)};
        }
        break;
    }
    return notice;
}
