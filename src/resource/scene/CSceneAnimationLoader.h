#pragma once

#include "debug/CLogger.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class IAnimationController;
class IScene;

// Creates the animation controllers a scene entry's 'animations' node asks for. Only the first few entries without
// animations say so, so that a scene of a million objects does not write a million lines; the rest are counted and
// summed up once the scene is read. Logs at the scene loader's sites.
class CSceneAnimationLoader {
public:
    using AnimationControllers = std::vector<std::shared_ptr<IAnimationController>>;

    // loadSite: where the load's own lines are said; listSite: where the lines about an 'animations' node are said.
    CSceneAnimationLoader(const SLogSite& loadSite, const SLogSite& listSite)
        : loadSite(loadSite), listSite(listSite) {}

    // A new scene file: no entry without animations yet.
    void begin() { entriesWithoutAnimations = 0; }
    bool load(const Json::Value& node, std::int64_t targetIndex, int targetKind, IScene& scene,
              AnimationControllers& controllers);
    void summarise() const;

private:
    bool loadController(const Json::Value& node, std::int64_t targetIndex, int targetKind, IScene& scene,
                        AnimationControllers& controllers) const;

    SLogSite loadSite;
    SLogSite listSite;
    std::size_t entriesWithoutAnimations = 0;
};
