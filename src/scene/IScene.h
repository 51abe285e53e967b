#pragma once

#include "base/ResourceTypes.h"
#include "scene/ISceneQuery.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

class ICamera;

// Scene objects, point lights, directional lights and the ambient light, addressed by index from 0.
// Get operations return false and leave their outputs untouched for an index outside the list.
class IScene {
public:
    virtual ~IScene() = default;

    virtual std::int64_t addSceneObject(ResourceId mesh, ResourceId material, const glm::vec3& position,
                                        const glm::vec3& rotation, const glm::vec3& scale) = 0;
    virtual bool getSceneObject(std::int64_t index, ResourceId& mesh, ResourceId& material, glm::vec3& position,
                                glm::vec3& rotation, glm::vec3& scale) const = 0;
    virtual void setSceneObject(std::int64_t index, ResourceId mesh, ResourceId material, const glm::vec3& position,
                                const glm::vec3& rotation, const glm::vec3& scale) = 0;

    virtual std::int64_t addPointLight(const glm::vec3& position, float radius, const glm::vec3& color, float intensity,
                                       bool castsShadow) = 0;
    virtual bool getPointLight(std::int64_t index, glm::vec3& position, float& radius, glm::vec3& color,
                               float& intensity, bool& castsShadow) const = 0;
    virtual void setPointLight(std::int64_t index, const glm::vec3& position, float radius, const glm::vec3& color,
                               float intensity, bool castsShadow) = 0;

    virtual std::int64_t addDirectionalLight(const glm::vec3& direction, const glm::vec3& color, float intensity,
                                             bool castsShadow) = 0;
    virtual bool getDirectionalLight(std::int64_t index, glm::vec3& direction, glm::vec3& color, float& intensity,
                                     bool& castsShadow) const = 0;
    virtual void setDirectionalLight(std::int64_t index, const glm::vec3& direction, const glm::vec3& color,
                                     float intensity, bool castsShadow) = 0;

    virtual void setAmbientLight(const glm::vec3& color, float intensity) = 0;
    virtual bool getAmbientLight(glm::vec3& color, float& intensity) const = 0;

    // Every item of the scene; the camera does not cull anything.
    virtual std::unique_ptr<ISceneQuery> createQuery(const ICamera& camera) const = 0;
    // Makes query walk the scene as a new one from createQuery would. A scene that can reset a query it made in
    // place does so, reusing its storage, so that a caller that walks the scene every frame does not allocate.
    virtual void refreshQuery(const ICamera& camera, std::unique_ptr<ISceneQuery>& query) const {
        query = createQuery(camera);
    }
};
