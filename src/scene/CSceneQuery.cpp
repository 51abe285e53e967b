/*
 * Turns three item counts into ascending index lists and hands them out one index at a time. The
 * constructor goes through reset, so a new query and a reused one start in the same state. It
 * never looks at the scene itself, only at the counts it was given.
 */
#include "scene/CSceneQuery.h"

#include <numeric>

CSceneQuery::CSceneQuery(std::int64_t sceneObjectCount, std::int64_t pointLightCount,
                         std::int64_t directionalLightCount) {
    reset(sceneObjectCount, pointLightCount, directionalLightCount);
}

void CSceneQuery::reset(std::int64_t sceneObjectCount, std::int64_t pointLightCount,
                        std::int64_t directionalLightCount) {
    fillAscending(sceneObjects, sceneObjectCount);
    fillAscending(pointLights, pointLightCount);
    fillAscending(directionalLights, directionalLightCount);
    // The cursors must return to 0 along with the lists; otherwise a finished query would still
    // report nothing left.
    sceneObjectCursor = 0;
    pointLightCursor = 0;
    directionalLightCursor = 0;
}

void CSceneQuery::fillAscending(std::vector<std::int64_t>& indices, std::int64_t count) {
    // Shrinking keeps the capacity, so later refills can reuse it. The count must not be negative,
    // as the cast would make it huge.
    indices.resize(static_cast<std::size_t>(count));
    std::iota(indices.begin(), indices.end(), std::int64_t{0});
}

bool CSceneQuery::hasNextSceneObject() const {
    return sceneObjectCursor < sceneObjects.size();
}

std::int64_t CSceneQuery::getNextSceneObject() {
    return takeNext(sceneObjects, sceneObjectCursor);
}

bool CSceneQuery::hasNextPointLight() const {
    return pointLightCursor < pointLights.size();
}

std::int64_t CSceneQuery::getNextPointLight() {
    return takeNext(pointLights, pointLightCursor);
}

bool CSceneQuery::hasNextDirectionalLight() const {
    return directionalLightCursor < directionalLights.size();
}

std::int64_t CSceneQuery::getNextDirectionalLight() {
    return takeNext(directionalLights, directionalLightCursor);
}

// The cursor stops at the end, so with two entries the calls give 0, 1, -1, -1.
std::int64_t CSceneQuery::takeNext(const std::vector<std::int64_t>& indices, std::uint32_t& cursor) {
    if (cursor >= indices.size()) {
        return -1;
    }
    return indices[cursor++];
}
