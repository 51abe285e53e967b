/*
 * Adds steering to the read-only camera interface through pure virtual methods, so a controller
 * depends on no particular camera.
 */
#pragma once

#include "camera/ICamera.h"

// A camera that can be moved, turned and reprojected by the camera controller.
class IControllableCamera : public ICamera {
public:
    virtual void setPosition(const glm::vec3& position) = 0;
    virtual void move(const glm::vec3& offset) = 0;
    virtual void moveForward(float distance) = 0;
    virtual void moveLeft(float distance) = 0;
    virtual void moveUp(float distance) = 0;
    virtual void pitch(float angle) = 0;
    virtual void yaw(float angle) = 0;
    virtual void setPositionAndTarget(const glm::vec3& position, const glm::vec3& target) = 0;
    virtual void lookAt(const glm::vec3& target) = 0;
    // These three getters let a caller change only the aspect ratio, by passing their values back
    // to setProjection.
    virtual float getFieldOfView() const = 0;
    virtual float getNearPlane() const = 0;
    virtual float getFarPlane() const = 0;
    virtual void setProjection(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) = 0;
};
