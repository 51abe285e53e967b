#pragma once

#include <glm/glm.hpp>

// One cached matrix with its inverse; a flag is false only while its value matches the current inputs.
struct SCachedMatrix {
    bool dirty = true;
    bool inverseDirty = true;
    glm::mat4 matrix{1.0f};
    glm::mat4 inverse{1.0f};
};

// Placement of one object and one camera, with the derived matrices computed lazily: each getter recomputes only
// when an input it depends on changed, so a pass that sets the camera once and then places many objects forms the
// camera products once.
class CTransformCache {
public:
    void setTranslation(const glm::vec3& value);
    // Radians about the x, y and z axes.
    void setRotation(const glm::vec3& value);
    void setScale(const glm::vec3& value);
    void setView(const glm::mat4& value);
    void setProjection(const glm::mat4& value);

    const glm::mat4& getTranslationMatrix();
    const glm::mat4& getRotationMatrix();
    const glm::mat4& getScaleMatrix();
    const glm::mat4& getModelMatrix();
    const glm::mat4& getViewMatrix() const { return viewMatrix.matrix; }
    const glm::mat4& getProjectionMatrix() const { return projectionMatrix.matrix; }
    const glm::mat4& getInverseViewMatrix();
    const glm::mat4& getInverseProjectionMatrix();
    const glm::mat4& getViewProjectionMatrix();
    const glm::mat4& getInverseViewProjectionMatrix();
    const glm::mat4& getModelViewProjectionMatrix();

    // Read-only views of the records, for checking what is still to be recomputed.
    const SCachedMatrix& getViewProjectionRecord() const { return viewProjectionMatrix; }
    const SCachedMatrix& getModelRecord() const { return modelMatrix; }

private:
    static void markDirty(SCachedMatrix& record);
    void markPlacementDirty(SCachedMatrix& record);

    glm::vec3 translation{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    SCachedMatrix translationMatrix;
    SCachedMatrix rotationMatrix;
    SCachedMatrix scaleMatrix;
    SCachedMatrix modelMatrix;
    SCachedMatrix viewMatrix;
    SCachedMatrix projectionMatrix;
    SCachedMatrix viewProjectionMatrix;
    SCachedMatrix modelViewProjectionMatrix;
};
