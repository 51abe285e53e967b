/*
 * Keeps a position, a unit heading in the horizontal plane and a pitch angle, and derives the view
 * matrix from them. The methods that move or turn the camera change some of these and end in
 * updateView, so the matrix is current when they return. The projection is independent of them and
 * changes only in setProjection.
 */
#include "camera/CFirstPersonCamera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

// 45 degrees in radians. Within this limit the view direction is never parallel to kWorldUp, which
// glm::lookAt needs to build its axes.
constexpr float kMaxPitch = 0.7853982f;
const glm::vec3 kWorldUp(0.0f, 1.0f, 0.0f);

glm::vec3 rotateDirection(const glm::vec3& direction, float angle, const glm::vec3& axis) {
    return glm::vec3(glm::rotate(glm::mat4(1.0f), angle, axis) * glm::vec4(direction, 0.0f));
}

} // namespace

CFirstPersonCamera::CFirstPersonCamera(const glm::vec3& position, const glm::vec3& target, float fieldOfView,
                                       float aspectRatio, float nearPlane, float farPlane)
    : position(position) {
    lookAt(target);
    setProjection(fieldOfView, aspectRatio, nearPlane, farPlane);
}

void CFirstPersonCamera::setPosition(const glm::vec3& newPosition) {
    position = newPosition;
    updateView();
}

void CFirstPersonCamera::move(const glm::vec3& offset) {
    position += offset;
    updateView();
}

void CFirstPersonCamera::moveForward(float distance) {
    position.x += distance * headingX;
    position.z += distance * headingZ;
    updateView();
}

void CFirstPersonCamera::moveLeft(float distance) {
    // Left is the heading turned a quarter: facing +z (0, 1), a distance of 2 adds 2 to x and
    // leaves z alone.
    position.x += distance * headingZ;
    position.z -= distance * headingX;
    updateView();
}

void CFirstPersonCamera::moveUp(float distance) {
    position.y += distance;
    updateView();
}

void CFirstPersonCamera::pitch(float angle) {
    pitchAngle = std::max(std::min(pitchAngle + angle, kMaxPitch), -kMaxPitch);
    updateView();
}

void CFirstPersonCamera::yaw(float angle) {
    const glm::vec3 heading = rotateDirection(glm::vec3(headingX, 0.0f, headingZ), angle, kWorldUp);
    headingX = heading.x;
    headingZ = heading.z;
    updateView();
}

void CFirstPersonCamera::setPositionAndTarget(const glm::vec3& newPosition, const glm::vec3& target) {
    // The position goes first, because lookAt takes the direction from it.
    position = newPosition;
    lookAt(target);
}

void CFirstPersonCamera::lookAt(const glm::vec3& target) {
    const glm::vec3 direction = target - position;
    const float distance = glm::length(direction);
    // A target at the camera itself gives no direction at all: keep the current aim.
    if (distance == 0.0f) {
        // setPositionAndTarget may just have changed the position, so the view is rebuilt even
        // here.
        updateView();
        return;
    }
    // Dividing by sqrt(2) maps straight up and down onto the pitch limits.
    pitchAngle = -std::asin(direction.y / distance / std::sqrt(2.0f));
    const float horizontalLength = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Straight up or down has no horizontal part: the heading stays as it was.
    if (horizontalLength > 0.0f) {
        headingX = direction.x / horizontalLength;
        headingZ = direction.z / horizontalLength;
    }
    updateView();
}

void CFirstPersonCamera::setProjection(float newFieldOfView, float newAspectRatio, float newNearPlane,
                                       float newFarPlane) {
    // A rejected call drops all four values, so the getters keep matching the projection in use.
    // NaN needs isfinite, as it would pass the comparison.
    if (!std::isfinite(newAspectRatio) || newAspectRatio <= 0.0f) {
        return;
    }
    fieldOfView = newFieldOfView;
    aspectRatio = newAspectRatio;
    nearPlane = newNearPlane;
    farPlane = newFarPlane;
    projection = glm::perspective(fieldOfView, aspectRatio, nearPlane, farPlane);
}

void CFirstPersonCamera::updateView() {
    const glm::vec3 heading(headingX, 0.0f, headingZ);
    // The axis points to the left of the heading, so a positive pitch looks down: for heading +z
    // the axis is +x, which turns +z towards -y. This is why lookAt negates its angle.
    const glm::vec3 forward = rotateDirection(heading, pitchAngle, glm::vec3(headingZ, 0.0f, -headingX));
    view = glm::lookAt(position, position + forward, kWorldUp);
}
