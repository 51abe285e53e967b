#pragma once

#include "resource/core/ResourceTypes.h"

class IResourceManager;

// Hears of every record a resource manager creates; notifications arrive before the create operation returns.
class IResourceListener {
public:
    virtual ~IResourceListener() = default;

    virtual void onAttach(IResourceManager* resourceManager) = 0;
    virtual void onDetach(IResourceManager* resourceManager) = 0;
    // For a Changed record: false when the listener could not take the new version into use and keeps the previous
    // one; the manager then restores the previous record too. The answer to Created is not used.
    virtual bool notify(EResourceType type, ResourceId id, EResourceEvent event, IResourceManager* resourceManager) = 0;
};
