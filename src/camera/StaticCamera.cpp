/*
 * Stores view, projection and position as given, deriving none from another.
 */
#include "camera/StaticCamera.h"

StaticCamera::StaticCamera(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& position)
    : view(view), projection(projection), position(position) {}
