#pragma once

#include "base/ResourceTypes.h"

#include <array>
#include <string>
#include <vector>

class IResourceManager;

// What a listener hears of one record: its type, id and event, the record itself and the records it names that a
// listener needs to build it. The pointers are valid during the notification only; those that do not apply to the
// record's type are null.
struct SResourceNotice {
    EResourceType type;
    ResourceId id;
    EResourceEvent event;
    // The manager that sent the notice, to tell managers apart.
    IResourceManager* source = nullptr;
    const SMeshData* mesh = nullptr;
    const SImageData* image = nullptr;
    const std::string* text = nullptr;
    // For a text: the files it was read from, the file itself first and then each include in the order the source
    // numbers of its compiler messages count them; null when there are none.
    const std::vector<std::string>* textFiles = nullptr;
    const SShaderData* shader = nullptr;
    // For a shader: the sources of its stages, in the order of SShaderData's fields; null for an absent stage.
    std::array<const std::string*, 5> stageSources{};
    // For a shader: the files of each stage's source, as textFiles.
    std::array<const std::vector<std::string>*, 5> stageFiles{};
    const SMaterialData* material = nullptr;
    // For a material: the images of its maps in the order of SMaterialData's fields (diffuse, normal, specular, glow,
    // alpha); null for a map it does not name.
    std::array<const SImageData*, 5> materialImages{};
};

// Hears of every record a resource manager creates; notifications arrive before the create operation returns.
class IResourceListener {
public:
    virtual ~IResourceListener() = default;

    virtual void onAttach(IResourceManager* resourceManager) = 0;
    virtual void onDetach(IResourceManager* resourceManager) = 0;
    // For a Changed record: false when the listener could not take the new version into use and keeps the previous
    // one; the manager then restores the previous record too. The answer to Created is not used.
    virtual bool notify(const SResourceNotice& notice) = 0;
};
