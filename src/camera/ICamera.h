#pragma once

#include "camera/SRenderSettings.h"

#include <glm/glm.hpp>

// What renderers and scene queries see of a camera: its matrices, its position and its render settings.
class ICamera {
public:
    virtual ~ICamera() = default;

    virtual const glm::mat4& getView() const = 0;
    virtual const glm::mat4& getProjection() const = 0;
    virtual glm::vec3 getPosition() const = 0;

    SRenderSettings& getRenderSettings() { return renderSettings; }
    const SRenderSettings& getRenderSettings() const { return renderSettings; }

private:
    SRenderSettings renderSettings;
};
