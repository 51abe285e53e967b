#pragma once

#include "resource/core/IResourceListener.h"
#include "resource/core/SResourceStores.h"

#include <vector>

// The listeners of one resource manager, in the order they were added, and what they hear of its records.
class CResourceNotifier {
public:
    CResourceNotifier(IResourceManager* source, const SResourceStores& stores) : source(source), stores(stores) {}
    CResourceNotifier(const CResourceNotifier&) = delete;
    CResourceNotifier& operator=(const CResourceNotifier&) = delete;

    void add(IResourceListener* listener);
    void remove(IResourceListener* listener);
    // True when every listener took the record into use.
    bool notify(EResourceType type, ResourceId id, EResourceEvent event);
    // The record under the id (none when there is none) and the records it names.
    SResourceNotice noticeOf(EResourceType type, ResourceId id, EResourceEvent event) const;

private:
    IResourceManager* source;
    const SResourceStores& stores;
    std::vector<IResourceListener*> listeners;
};
