/*
 * Test double for resource listeners that turns what a manager reports into comparable values.
 * Each notice is stored before the optional hook runs, and created() builds the value a test
 * expects to find in the list.
 */
#pragma once

#include "resource/core/IResourceListener.h"
#include "resource/core/IResourceManager.h"

#include <functional>
#include <vector>

namespace resource_testing {

struct Notification {
    EResourceType type;
    ResourceId id;
    EResourceEvent event;
    // Compared by address, so equal notices from two managers stay different.
    IResourceManager* manager;

    bool operator==(const Notification& other) const {
        return type == other.type && id == other.id && event == other.event && manager == other.manager;
    }
};

// Records every call; an optional hook runs inside notify to exercise re-entrant use of the manager.
class RecordingListener : public IResourceListener {
public:
    void onAttach(IResourceManager* resourceManager) override { attached.push_back(resourceManager); }
    void onDetach(IResourceManager* resourceManager) override { detached.push_back(resourceManager); }
    bool notify(const SResourceNotice& notice) override {
        // Stored before the hook runs, so notices that the hook itself triggers come later in the
        // list than the one that caused them.
        notifications.push_back({notice.type, notice.id, notice.event, notice.source});
        if (onNotify) {
            onNotify(notice.type, notice.id, notice.source);
        }
        return true;
    }

    std::vector<IResourceManager*> attached;
    std::vector<IResourceManager*> detached;
    std::vector<Notification> notifications;
    std::function<void(EResourceType, ResourceId, IResourceManager*)> onNotify;
};

inline Notification created(EResourceType type, ResourceId id, IResourceManager* manager) {
    return {type, id, EResourceEvent::Created, manager};
}

} // namespace resource_testing
