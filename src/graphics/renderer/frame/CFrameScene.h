#pragma once

#include "debug/CLogger.h"
#include "graphics/renderer/frame/SFrameObject.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class ICamera;
class IGraphicsResourceManager;
class IScene;
class ISceneQuery;

// What a frame draws, read from the scene once at its start: the objects the camera's query yields with their
// GPU meshes and materials, and the lights. Storage is kept from frame to frame, so a steady frame allocates
// nothing.
class CFrameScene {
public:
    CFrameScene();
    ~CFrameScene();
    CFrameScene(const CFrameScene&) = delete;
    CFrameScene& operator=(const CFrameScene&) = delete;

    // Starts the frame's query and reads its objects.
    void readObjects(IScene& scene, ICamera& camera, IGraphicsResourceManager& graphicsResourceManager);
    // Reads the lights of the query that readObjects started; a light the scene cannot give is logged at the site
    // of the pass that lights it and left out.
    void readLights(const IScene& scene, const SLogSite& pointLightSite, const SLogSite& directionalLightSite);

    const std::vector<SFrameObject>& getObjects() const { return objects; }
    const std::vector<SFramePointLight>& getPointLights() const { return pointLights; }
    const std::vector<SFrameDirectionalLight>& getDirectionalLights() const { return directionalLights; }
    // Ambient colour times its intensity.
    const glm::vec3& getAmbientLight() const { return ambientLight; }

    // Looks from the origin along a directional light.
    static glm::mat4 directionalLightView(const glm::vec3& direction);

private:
    std::unique_ptr<ISceneQuery> query;
    std::vector<SFrameObject> objects;
    std::vector<SFramePointLight> pointLights;
    std::vector<SFrameDirectionalLight> directionalLights;
    glm::vec3 ambientLight{0.0f};
};
