#pragma once

#include "camera/ICamera.h"

// A fixed camera made from given matrices, such as the view of a light for its shadow map.
class StaticCamera : public ICamera {
public:
    StaticCamera(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& position);

    const glm::mat4& getView() const override { return view; }
    const glm::mat4& getProjection() const override { return projection; }
    glm::vec3 getPosition() const override { return position; }

private:
    glm::mat4 view;
    glm::mat4 projection;
    glm::vec3 position;
};
