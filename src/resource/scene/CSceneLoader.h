#pragma once

#include "base/ResourceTypes.h"
#include "resource/scene/CSceneAnimationLoader.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CLoadBudget;
class IResourceManager;
class IScene;

// Fills a scene from a JSON scene file: loads the meshes and materials it names through the resource manager,
// adds objects and lights, and creates the animation controllers the file asks for. A failed load keeps what
// was added before the failure.
class CSceneLoader {
public:
    using AnimationControllers = CSceneAnimationLoader::AnimationControllers;

    // The resource manager (and the budget, when given) must outlive the loader. The scene's JSON values are
    // charged to the budget, which the loads it names share.
    explicit CSceneLoader(IResourceManager* resourceManager, CLoadBudget* budget = nullptr);

    bool load(const std::string& file, IScene& scene, AnimationControllers& controllers) const;
    // The material files that the scene objects of a scene file name, in file order; empty when the file cannot
    // be read. Logs nothing, so that a prefetch thread may call it.
    static std::vector<std::string> materialFiles(const std::string& file);

private:
    bool loadSections(const Json::Value& root, const std::string& file, IScene& scene,
                      AnimationControllers& controllers) const;
    bool loadSceneObjects(const Json::Value& node, IScene& scene, AnimationControllers& controllers) const;
    // number: the entry's place in its list, for the message that refuses it.
    bool loadSceneObject(const Json::Value& node, unsigned number, IScene& scene,
                         AnimationControllers& controllers) const;
    bool loadModels(const Json::Value& node, IScene& scene, AnimationControllers& controllers) const;
    bool loadModel(const Json::Value& node, unsigned number, IScene& scene, AnimationControllers& controllers) const;
    double meshRadius(ResourceId mesh) const;
    bool loadPointLights(const Json::Value& node, IScene& scene, AnimationControllers& controllers) const;
    // number: the entry's place in the list, for the message that refuses it.
    bool loadPointLight(const Json::Value& node, unsigned number, IScene& scene,
                        AnimationControllers& controllers) const;
    static bool loadDirectionalLights(const Json::Value& node, IScene& scene);
    static bool loadDirectionalLight(const Json::Value& node, unsigned number, IScene& scene);
    static bool loadAmbientLight(const Json::Value& node, IScene& scene);

    IResourceManager* resourceManager;
    CLoadBudget* budget;
    // Mutable, as it counts the entries without animations of the load in progress.
    mutable CSceneAnimationLoader animationLoader;
    mutable std::map<ResourceId, double> meshRadii;
};
