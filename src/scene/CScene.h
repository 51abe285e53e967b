/*
 * Holds scene objects, point lights and directional lights by value in separate vectors, plus one
 * ambient light, behind the IScene interface. Each kind has its own index space, so index 0 can
 * name an object and a light at once, and an index belongs with the methods of the kind that
 * returned it. Get methods copy a record out and set methods overwrite it whole.
 */
#pragma once

#include "scene/IScene.h"

#include <vector>

// The scene kept in three growing lists; indices stay valid for the scene's life.
class CScene : public IScene {
public:
    std::int64_t addSceneObject(ResourceId mesh, ResourceId material, const glm::vec3& position,
                                const glm::vec3& rotation, const glm::vec3& scale) override;
    bool getSceneObject(std::int64_t index, ResourceId& mesh, ResourceId& material, glm::vec3& position,
                        glm::vec3& rotation, glm::vec3& scale) const override;
    // Set operations ignore an index that no add operation returned.
    void setSceneObject(std::int64_t index, ResourceId mesh, ResourceId material, const glm::vec3& position,
                        const glm::vec3& rotation, const glm::vec3& scale) override;

    std::int64_t addPointLight(const glm::vec3& position, float radius, const glm::vec3& color, float intensity,
                               bool castsShadow) override;
    bool getPointLight(std::int64_t index, glm::vec3& position, float& radius, glm::vec3& color, float& intensity,
                       bool& castsShadow) const override;
    void setPointLight(std::int64_t index, const glm::vec3& position, float radius, const glm::vec3& color,
                       float intensity, bool castsShadow) override;

    std::int64_t addDirectionalLight(const glm::vec3& direction, const glm::vec3& color, float intensity,
                                     bool castsShadow) override;
    bool getDirectionalLight(std::int64_t index, glm::vec3& direction, glm::vec3& color, float& intensity,
                             bool& castsShadow) const override;
    void setDirectionalLight(std::int64_t index, const glm::vec3& direction, const glm::vec3& color, float intensity,
                             bool castsShadow) override;

    void setAmbientLight(const glm::vec3& color, float intensity) override;
    bool getAmbientLight(glm::vec3& color, float& intensity) const override;

    std::unique_ptr<ISceneQuery> createQuery(const ICamera& camera) const override;
    // May replace the object that query owns, so a raw pointer taken from it earlier can dangle
    // after this call.
    void refreshQuery(const ICamera& camera, std::unique_ptr<ISceneQuery>& query) const override;

private:
    struct SSceneObject {
        ResourceId mesh;
        ResourceId material;
        glm::vec3 position;
        // CRotationController adds to these angles without wrapping them, so they can grow beyond
        // a full turn.
        glm::vec3 rotation;
        glm::vec3 scale;
    };

    // Filled by position in CScene.cpp, so a change to the member order must be matched there.
    struct SPointLight {
        glm::vec3 position;
        float radius;
        glm::vec3 color;
        float intensity;
        bool castsShadow;
    };

    struct SDirectionalLight {
        // Stored as passed; it is not normalised here.
        glm::vec3 direction;
        glm::vec3 color;
        float intensity;
        bool castsShadow;
    };

    glm::vec3 ambientColor;
    float ambientIntensity = 0.0f;
    // The position in each vector is the public index. Erasing or sorting would make indices held
    // by callers and animation controllers refer to other items.
    std::vector<SSceneObject> sceneObjects;
    std::vector<SPointLight> pointLights;
    std::vector<SDirectionalLight> directionalLights;
};
