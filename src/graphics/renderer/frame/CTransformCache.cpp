/*
 * Turns one object's placement and one camera's view and projection into combined matrices, on
 * demand. Setters store an input and flag the records derived from it; getters rebuild a flagged
 * record from its parts and clear that flag. The flags alone tie results to inputs, so a new
 * derived matrix must be flagged by each setter it depends on.
 */
#include "graphics/renderer/frame/CTransformCache.h"

#include <glm/gtc/matrix_transform.hpp>

// The two flags are cleared by different getters, so a change has to raise both.
void CTransformCache::markDirty(SCachedMatrix& record) {
    record.dirty = true;
    record.inverseDirty = true;
}

// Flags the changed part and the two products that contain it. The view-projection record stays
// valid, so moving an object costs no new camera product.
void CTransformCache::markPlacementDirty(SCachedMatrix& record) {
    markDirty(record);
    markDirty(modelMatrix);
    markDirty(modelViewProjectionMatrix);
}

void CTransformCache::setTranslation(const glm::vec3& value) {
    translation = value;
    markPlacementDirty(translationMatrix);
}

void CTransformCache::setRotation(const glm::vec3& value) {
    rotation = value;
    markPlacementDirty(rotationMatrix);
}

void CTransformCache::setScale(const glm::vec3& value) {
    scale = value;
    markPlacementDirty(scaleMatrix);
}

// The view is an input, so its matrix is valid at once and only its inverse waits to be computed.
// The model record does not depend on the camera.
void CTransformCache::setView(const glm::mat4& value) {
    viewMatrix.matrix = value;
    markDirty(viewMatrix);
    markDirty(viewProjectionMatrix);
    markDirty(modelViewProjectionMatrix);
}

void CTransformCache::setProjection(const glm::mat4& value) {
    projectionMatrix.matrix = value;
    markDirty(projectionMatrix);
    markDirty(viewProjectionMatrix);
    markDirty(modelViewProjectionMatrix);
}

const glm::mat4& CTransformCache::getTranslationMatrix() {
    if (translationMatrix.dirty) {
        translationMatrix.matrix = glm::translate(glm::mat4(1.0f), translation);
        translationMatrix.dirty = false;
    }
    return translationMatrix.matrix;
}

const glm::mat4& CTransformCache::getRotationMatrix() {
    if (rotationMatrix.dirty) {
        const glm::mat4 identity(1.0f);
        // The rightmost factor acts first on a column vector: a point turns about z, then y, then
        // x.
        rotationMatrix.matrix = glm::rotate(identity, rotation.x, glm::vec3(1.0f, 0.0f, 0.0f)) *
                                glm::rotate(identity, rotation.y, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                glm::rotate(identity, rotation.z, glm::vec3(0.0f, 0.0f, 1.0f));
        rotationMatrix.dirty = false;
    }
    return rotationMatrix.matrix;
}

const glm::mat4& CTransformCache::getScaleMatrix() {
    if (scaleMatrix.dirty) {
        scaleMatrix.matrix = glm::scale(glm::mat4(1.0f), scale);
        scaleMatrix.dirty = false;
    }
    return scaleMatrix.matrix;
}

const glm::mat4& CTransformCache::getModelMatrix() {
    if (modelMatrix.dirty) {
        // Scale acts first, translation last: with scale 2, no rotation and translation (5, 0, 0),
        // the point (1, 0, 0) lands at (7, 0, 0).
        modelMatrix.matrix = getTranslationMatrix() * getRotationMatrix() * getScaleMatrix();
        modelMatrix.dirty = false;
    }
    return modelMatrix.matrix;
}

const glm::mat4& CTransformCache::getInverseViewMatrix() {
    if (viewMatrix.inverseDirty) {
        viewMatrix.inverse = glm::inverse(viewMatrix.matrix);
        viewMatrix.inverseDirty = false;
    }
    return viewMatrix.inverse;
}

const glm::mat4& CTransformCache::getInverseProjectionMatrix() {
    if (projectionMatrix.inverseDirty) {
        projectionMatrix.inverse = glm::inverse(projectionMatrix.matrix);
        projectionMatrix.inverseDirty = false;
    }
    return projectionMatrix.inverse;
}

const glm::mat4& CTransformCache::getViewProjectionMatrix() {
    if (viewProjectionMatrix.dirty) {
        viewProjectionMatrix.matrix = projectionMatrix.matrix * viewMatrix.matrix;
        viewProjectionMatrix.dirty = false;
    }
    return viewProjectionMatrix.matrix;
}

const glm::mat4& CTransformCache::getInverseViewProjectionMatrix() {
    if (viewProjectionMatrix.inverseDirty) {
        // The inverse of projection * view is the two inverses in reverse order, so the cached
        // ones are reused without inverting the product.
        viewProjectionMatrix.inverse = getInverseViewMatrix() * getInverseProjectionMatrix();
        viewProjectionMatrix.inverseDirty = false;
    }
    return viewProjectionMatrix.inverse;
}

const glm::mat4& CTransformCache::getModelViewProjectionMatrix() {
    if (modelViewProjectionMatrix.dirty) {
        modelViewProjectionMatrix.matrix = getViewProjectionMatrix() * getModelMatrix();
        modelViewProjectionMatrix.dirty = false;
    }
    return modelViewProjectionMatrix.matrix;
}
