/*
 * Turns the entries of an 'animations' node into controllers bound to one target, given by its
 * index and kind, and appends them to the caller's list. The count of entries without animations
 * runs over a whole scene file: begin clears it, load raises it and summarise reports what went
 * past the limit, so they are called in that order.
 */
#include "resource/scene/CSceneAnimationLoader.h"

#include "resource/scene/SceneParameter.h"
#include "scene/animation/CMovementController.h"
#include "scene/animation/CRotationController.h"

#include <string>

namespace {

constexpr std::size_t kDetailedInfoLines = 10;

} // namespace

bool CSceneAnimationLoader::load(const Json::Value& node, std::int64_t targetIndex, int targetKind, IScene& scene,
                                 AnimationControllers& controllers) {
    if (node.empty()) {
        // Counted before the comparison, so the tenth entry still gets its line and the eleventh
        // is the first left out.
        if (++entriesWithoutAnimations <= kDetailedInfoLines) {
            LOG_INFO_AT(listSite, "Missing or empty 'animations' node. No animation controllers where loaded.");
        }
        return true;
    }
    if (!node.isArray()) {
        LOG_ERROR_AT(listSite, "The node 'animations' must be array type.");
        return false;
    }
    // The first bad entry ends the load; controllers made from the entries before it stay in the
    // list.
    for (const Json::Value& entry : node) {
        if (!loadController(entry, targetIndex, targetKind, scene, controllers)) {
            return false;
        }
    }
    return true;
}

void CSceneAnimationLoader::summarise() const {
    // With 25 such entries, ten lines were written and this one reports the other 15.
    if (entriesWithoutAnimations > kDetailedInfoLines) {
        LOG_INFO_AT(loadSite, "%zu more entries have no 'animations' node; their lines are left out.",
                    entriesWithoutAnimations - kDetailedInfoLines);
    }
}

bool CSceneAnimationLoader::loadController(const Json::Value& node, std::int64_t targetIndex, int targetKind,
                                           IScene& scene, AnimationControllers& controllers) const {
    std::string type;
    if (!readSceneParameter(loadSite, node, "type", type)) {
        return false;
    }
    glm::vec3 vector;
    if (type == "rotation") {
        if (!readSceneParameter(loadSite, node, "rotation", vector)) {
            return false;
        }
        controllers.push_back(std::make_shared<CRotationController>(targetIndex, targetKind, &scene, vector));
        return true;
    }
    if (type == "movement") {
        if (!readSceneParameter(loadSite, node, "direction", vector)) {
            return false;
        }
        controllers.push_back(std::make_shared<CMovementController>(targetIndex, targetKind, &scene, vector));
        return true;
    }
    return false;
}
