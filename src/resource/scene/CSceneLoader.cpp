/*
 * Reads a JSON scene file and adds what it describes to a scene, section by section. An object,
 * model or light from a list has its parameters read and its values checked before it is added;
 * objects, models and point lights then pass the index they were given to the animation loader.
 * The first failure returns false through all the callers and ends the load. The animation
 * loader's count and the map of mesh radii change during a load although load is const, so a
 * loader serves one load at a time.
 */
#include "resource/scene/CSceneLoader.h"

#include "debug/CLogger.h"
#include "io/JsonDocument.h"
#include "io/LoggedDataFile.h"
#include "resource/core/IResourceManager.h"
#include "resource/scene/AnimationTravel.h"
#include "resource/scene/SceneParameter.h"
#include "resource/scene/SceneValues.h"
#include "scene/IScene.h"
#include "scene/animation/IAnimationController.h"

#include <algorithm>

namespace {

// Binds the log site once, so a bad parameter in any kind of entry is reported under the load
// function and not under the helper that read it.
template <typename T>
bool readParameter(const Json::Value& entry, const char* name, T& value) {
    return readSceneParameter(LOG_SITE("CSceneLoader::load"), entry, name, value);
}

// Gives a null value for anything but an object, where the JSON library would throw, so callers
// need only test the type of what they get.
const Json::Value& memberOf(const Json::Value& node, const char* name) {
    return node.isObject() ? node[name] : Json::Value::nullSingleton();
}

} // namespace

// Both sites are made here, so the lines that the animation loader writes are logged for this
// loader's functions.
CSceneLoader::CSceneLoader(IResourceManager* resourceManager, CLoadBudget* budget)
    : resourceManager(resourceManager), budget(budget),
      animationLoader(LOG_SITE("CSceneLoader::load"), LOG_SITE("CSceneLoader::loadAnimationControllers")) {}

bool CSceneLoader::load(const std::string& file, IScene& scene, AnimationControllers& controllers) const {
    Json::Value root;
    if (!loadJsonDocument(file, EDataFileKind::Scene, LOG_SITE("CSceneLoader::load"), root, budget)) {
        return false;
    }
    // Checked before the sections are looked up by name, since such a lookup throws when the root
    // is, for instance, an array.
    if (!root.isObject()) {
        LOG_ERROR("CSceneLoader::load", "The root node of scene file %s must be object type.", file.c_str());
        return false;
    }
    // The animation loader lives as long as this loader, so its count must be cleared or a second
    // scene would continue the first one's.
    animationLoader.begin();
    // The result is held back so that the summary is written after a failed load too.
    const bool loaded = loadSections(root, file, scene, controllers);
    animationLoader.summarise();
    return loaded;
}

std::vector<std::string> CSceneLoader::materialFiles(const std::string& file) {
    std::vector<std::string> files;
    Json::Value root;
    std::string message;
    // The reason for a failure lands in message and is dropped, which keeps this function silent.
    // No budget is passed here, unlike in load.
    if (readJsonDocument(file, EDataFileKind::Scene, root, message) != EJsonDocumentRead::Parsed) {
        return files;
    }
    const Json::Value& objects = memberOf(root, "scene_objects");
    if (!objects.isArray()) {
        return files;
    }
    // Entries without a material string are skipped, and a material named by two objects is listed
    // twice. Models are not looked at, as their entries name a model file instead.
    for (const Json::Value& entry : objects) {
        const Json::Value& material = memberOf(entry, "material");
        if (material.isString()) {
            files.push_back(material.asString());
        }
    }
    return files;
}

bool CSceneLoader::loadSections(const Json::Value& root, const std::string& file, IScene& scene,
                                AnimationControllers& controllers) const {
    // The root is const, so looking up a missing section yields a null value and adds nothing to
    // the document; the section's function then sees an empty node. Sections loaded before a
    // failing one stay in the scene.
    if (!loadSceneObjects(root["scene_objects"], scene, controllers)) {
        LOG_ERROR("CSceneLoader::load", "Error while loading scene objects from scene file %s.", file.c_str());
        return false;
    }
    if (!loadModels(root["models"], scene, controllers)) {
        LOG_ERROR("CSceneLoader::load", "Error while loading models from scene file %s.", file.c_str());
        return false;
    }
    if (!loadPointLights(root["point_lights"], scene, controllers)) {
        LOG_ERROR("CSceneLoader::load", "Error while loading point lights from scene file %s.", file.c_str());
        return false;
    }
    if (!loadDirectionalLights(root["directional_lights"], scene)) {
        LOG_ERROR("CSceneLoader::load", "Error while loading directional lights from scene file %s.", file.c_str());
        return false;
    }
    if (!loadAmbientLight(root["ambient_light"], scene)) {
        LOG_ERROR("CSceneLoader::load", "Error while loading ambient light from scene file %s.", file.c_str());
        return false;
    }
    return true;
}

bool CSceneLoader::loadSceneObjects(const Json::Value& node, IScene& scene, AnimationControllers& controllers) const {
    // A null node counts as empty, so a missing section and an empty list both pass as success.
    // This test has to come before the array test, which a null node would fail.
    if (node.empty()) {
        LOG_INFO("CSceneLoader::loadSceneObjects",
                 "Missing or empty 'scene_objects' node. No scene objects are loaded.");
        return true;
    }
    if (!node.isArray()) {
        LOG_ERROR("CSceneLoader::loadSceneObjects", "The node 'scene_objects' must be array type.");
        return false;
    }
    for (Json::ArrayIndex number = 0; number < node.size(); ++number) {
        if (!loadSceneObject(node[number], number, scene, controllers)) {
            return false;
        }
    }
    return true;
}

bool CSceneLoader::loadSceneObject(const Json::Value& node, unsigned number, IScene& scene,
                                   AnimationControllers& controllers) const {
    std::string meshFile;
    std::string materialFile;
    glm::vec3 position, rotation, scale;
    // The chain stops at the first parameter that cannot be read, so only that one is logged. The
    // vectors have no initial values and are used only once the whole chain has succeeded.
    if (!readParameter(node, "mesh", meshFile) || !readParameter(node, "material", materialFile) ||
        !readParameter(node, "position", position) || !readParameter(node, "rotation", rotation) ||
        !readParameter(node, "scale", scale)) {
        return false;
    }
    // The mesh is loaded before the placement is checked, because the check needs the mesh's
    // radius.
    const ResourceId mesh = resourceManager->loadMesh(meshFile);
    if (mesh == kInvalidResourceId) {
        LOG_ERROR("CSceneLoader::loadSceneObject", "Failed to load mesh file %s.", meshFile.c_str());
        return false;
    }
    // The animations are only measured at this point. A malformed entry counts as no travel here
    // and is left for the animation loader to refuse further down.
    const std::string fault =
        objectPlacementFault(position, rotation, scale, meshRadius(mesh), movementTravel(memberOf(node, "animations")));
    if (!fault.empty()) {
        LOG_ERROR("CSceneLoader::loadSceneObject", "Scene object scene_objects[%u] (mesh %s) is refused: %s.", number,
                  meshFile.c_str(), fault.c_str());
        return false;
    }
    // Loaded after the placement check, so a refused object does not cost a material load.
    const ResourceId material = resourceManager->loadMaterial(materialFile);
    if (material == kInvalidResourceId) {
        LOG_ERROR("CSceneLoader::loadSceneObject", "Failed to load material file %s.", materialFile.c_str());
        return false;
    }
    // The object has to be added first, since its index is what the controllers are bound to. If
    // an animation then fails, the object is already in the scene and stays there.
    const std::int64_t index = scene.addSceneObject(mesh, material, position, rotation, scale);
    if (!animationLoader.load(memberOf(node, "animations"), index, kAnimationTargetSceneObject, scene, controllers)) {
        LOG_ERROR("CSceneLoader::loadSceneObject", "Failed to load animation controller.");
        return false;
    }
    return true;
}

bool CSceneLoader::loadModels(const Json::Value& node, IScene& scene, AnimationControllers& controllers) const {
    // Unlike the other sections, a scene without models passes without a log line.
    if (node.empty()) {
        return true;
    }
    if (!node.isArray()) {
        LOG_ERROR("CSceneLoader::loadModels", "The node 'models' must be array type.");
        return false;
    }
    for (Json::ArrayIndex number = 0; number < node.size(); ++number) {
        if (!loadModel(node[number], number, scene, controllers)) {
            return false;
        }
    }
    return true;
}

// Every part becomes a scene object with the entry's placement and animations, so the model moves as one.
bool CSceneLoader::loadModel(const Json::Value& node, unsigned number, IScene& scene,
                             AnimationControllers& controllers) const {
    std::string modelFile;
    glm::vec3 position, rotation, scale;
    if (!readParameter(node, "file", modelFile) || !readParameter(node, "position", position) ||
        !readParameter(node, "rotation", rotation) || !readParameter(node, "scale", scale)) {
        return false;
    }
    std::vector<SModelPartResource> parts;
    if (!resourceManager->loadModel(modelFile, parts)) {
        LOG_ERROR("CSceneLoader::loadModel", "Failed to load model file %s.", modelFile.c_str());
        return false;
    }
    // All parts share one placement, so the part that reaches farthest from the origin decides for
    // the whole model: radii of 2 and 5 give 5. A model without parts keeps 0 and adds no objects.
    double radius = 0.0;
    for (const SModelPartResource& part : parts) {
        radius = std::max(radius, meshRadius(part.mesh));
    }
    // Checked once for the whole model before any part is added, so a refused model leaves none of
    // its parts in the scene.
    const std::string fault =
        objectPlacementFault(position, rotation, scale, radius, movementTravel(memberOf(node, "animations")));
    if (!fault.empty()) {
        LOG_ERROR("CSceneLoader::loadModel", "Model models[%u] (file %s) is refused: %s.", number, modelFile.c_str(),
                  fault.c_str());
        return false;
    }
    // One node serves all parts, and each part gets controllers of its own: three parts with two
    // animations make six controllers. They are built from the same vectors, which keeps the parts
    // together.
    const Json::Value& animations = memberOf(node, "animations");
    for (const SModelPartResource& part : parts) {
        const std::int64_t index = scene.addSceneObject(part.mesh, part.material, position, rotation, scale);
        // Checked here, so that a model of many parts without animations logs nothing per part.
        if (!animations.empty() &&
            !animationLoader.load(animations, index, kAnimationTargetSceneObject, scene, controllers)) {
            LOG_ERROR("CSceneLoader::loadModel", "Failed to load animation controller.");
            return false;
        }
    }
    return true;
}

// Objects share meshes, so each mesh is measured once per loader.
double CSceneLoader::meshRadius(ResourceId mesh) const {
    const auto known = meshRadii.find(mesh);
    if (known != meshRadii.end()) {
        return known->second;
    }
    // getMesh fills all the mesh's arrays, but only the positions are needed, and the copy is gone
    // when this function returns.
    SMeshData data;
    resourceManager->getMesh(mesh, data.positions, data.indices, data.normals, data.texCoords, data.primitiveType);
    // Stores the radius under the mesh's id and returns it in one step, so the next object with
    // this mesh is answered from the map.
    return meshRadii[mesh] = farthestVertexDistance(data.positions);
}

bool CSceneLoader::loadPointLights(const Json::Value& node, IScene& scene, AnimationControllers& controllers) const {
    if (node.empty()) {
        LOG_INFO("CSceneLoader::loadPointLights", "Missing or empty 'point_lights' node. No point lights are loaded.");
        return true;
    }
    if (!node.isArray()) {
        LOG_ERROR("CSceneLoader::loadPointLights", "The node 'point_lights' must be array type.");
        return false;
    }
    for (Json::ArrayIndex number = 0; number < node.size(); ++number) {
        if (!loadPointLight(node[number], number, scene, controllers)) {
            return false;
        }
    }
    return true;
}

bool CSceneLoader::loadPointLight(const Json::Value& node, unsigned number, IScene& scene,
                                  AnimationControllers& controllers) const {
    glm::vec3 position, color;
    float radius = 0.0f;
    float intensity = 0.0f;
    bool castsShadow = false;
    if (!readParameter(node, "position", position) || !readParameter(node, "color", color) ||
        !readParameter(node, "radius", radius) || !readParameter(node, "intensity", intensity) ||
        !readParameter(node, "casts_shadow", castsShadow)) {
        return false;
    }
    // A null pointer means that nothing is wrong; otherwise the phrase completes the message, and
    // the refused light ends the whole load.
    if (const char* fault = pointLightFault(position, color, radius, intensity)) {
        LOG_ERROR("CSceneLoader::loadPointLight", "Point light point_lights[%u] is refused: %s.", number, fault);
        return false;
    }
    // The radius comes before the colour here, while pointLightFault takes the colour first.
    const std::int64_t index = scene.addPointLight(position, radius, color, intensity, castsShadow);
    if (!animationLoader.load(memberOf(node, "animations"), index, kAnimationTargetPointLight, scene, controllers)) {
        LOG_ERROR("CSceneLoader::loadPointLight", "Failed to load animation controller.");
        return false;
    }
    return true;
}

bool CSceneLoader::loadDirectionalLights(const Json::Value& node, IScene& scene) {
    if (node.empty()) {
        LOG_INFO("CSceneLoader::loadDirectionalLights",
                 "Missing or empty 'directional_lights' node. No directional lights are loaded.");
        return true;
    }
    if (!node.isArray()) {
        LOG_ERROR("CSceneLoader::loadDirectionalLights", "The node 'directional_lights' must be array type.");
        return false;
    }
    for (Json::ArrayIndex number = 0; number < node.size(); ++number) {
        if (!loadDirectionalLight(node[number], number, scene)) {
            return false;
        }
    }
    return true;
}

// Directional lights take no animations: no index is kept, and an 'animations' member in the entry
// is not read.
bool CSceneLoader::loadDirectionalLight(const Json::Value& node, unsigned number, IScene& scene) {
    glm::vec3 direction, color;
    float intensity = 0.0f;
    bool castsShadow = false;
    if (!readParameter(node, "direction", direction) || !readParameter(node, "color", color) ||
        !readParameter(node, "intensity", intensity) || !readParameter(node, "casts_shadow", castsShadow)) {
        return false;
    }
    // Runs before the light is added, so a direction that cannot be normalised does not reach the
    // scene.
    if (const char* fault = directionalLightFault(direction, color, intensity)) {
        LOG_ERROR("CSceneLoader::loadDirectionalLight", "Directional light directional_lights[%u] is refused: %s.",
                  number, fault);
        return false;
    }
    scene.addDirectionalLight(direction, color, intensity, castsShadow);
    return true;
}

bool CSceneLoader::loadAmbientLight(const Json::Value& node, IScene& scene) {
    if (node.empty()) {
        LOG_INFO("CSceneLoader::loadAmbientLight",
                 "Missing or empty 'ambient_light' node. No ambient light is loaded.");
        return true;
    }
    // The node is a single entry and not a list, so its parameters are read straight from it; a
    // node of another type is refused by the first readParameter.
    glm::vec3 color;
    float intensity = 0.0f;
    if (!readParameter(node, "color", color) || !readParameter(node, "intensity", intensity)) {
        return false;
    }
    scene.setAmbientLight(color, intensity);
    return true;
}
