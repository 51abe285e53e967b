#pragma once

#include <glm/glm.hpp>

#include <string>

class IResourceManager;
class IScene;

// Shows one model on a stage of its own: scaled to the stage whatever its units (so that the sun's shadow map,
// the clip planes and the fly speed suit it as they suit the showcase), standing on a ground that catches the
// sun's shadow, lit by the sun and an ambient light, and framed by the camera view it proposes.
class CModelStage {
public:
    // The radius of the sphere that holds the model once it stands on the stage, in scene units.
    static constexpr float kModelRadius = 2.5f;

    // fieldOfView is the camera's, as it hands it to its projection. False, with the model's error logged, when
    // the model cannot be shown.
    bool build(const std::string& file, float fieldOfView, IResourceManager& resources, IScene& scene);

    const glm::vec3& getCameraPosition() const { return cameraPosition; }
    const glm::vec3& getCameraTarget() const { return cameraTarget; }

private:
    void addGround(IResourceManager& resources, IScene& scene) const;
    static void addLights(IScene& scene);

    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraTarget{0.0f, 0.0f, -1.0f};
};
