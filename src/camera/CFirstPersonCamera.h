#pragma once

#include "camera/IControllableCamera.h"

// The viewer's camera: a position, a horizontal heading and a pitch limited to a quarter turn up or down.
class CFirstPersonCamera : public IControllableCamera {
public:
    CFirstPersonCamera(const glm::vec3& position, const glm::vec3& target, float fieldOfView, float aspectRatio,
                       float nearPlane, float farPlane);

    const glm::mat4& getView() const override { return view; }
    const glm::mat4& getProjection() const override { return projection; }
    glm::vec3 getPosition() const override { return position; }

    void setPosition(const glm::vec3& newPosition) override;
    void move(const glm::vec3& offset) override;
    void moveForward(float distance) override;
    void moveLeft(float distance) override;
    void moveUp(float distance) override;
    void pitch(float angle) override;
    void yaw(float angle) override;
    void setPositionAndTarget(const glm::vec3& newPosition, const glm::vec3& target) override;
    void lookAt(const glm::vec3& target) override;
    float getFieldOfView() const override { return fieldOfView; }
    float getNearPlane() const override { return nearPlane; }
    float getFarPlane() const override { return farPlane; }
    // A non-finite or non-positive aspect ratio (a minimised window) keeps the previous projection.
    void setProjection(float newFieldOfView, float newAspectRatio, float newNearPlane, float newFarPlane) override;

private:
    void updateView();

    glm::mat4 view;
    glm::mat4 projection;
    float fieldOfView = 0.0f;
    float aspectRatio = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    glm::vec3 position;
    float pitchAngle = 0.0f;
    // Looks along +z until aimed; kept when aimed at a point without a horizontal direction.
    float headingX = 0.0f;
    float headingZ = 1.0f;
};
