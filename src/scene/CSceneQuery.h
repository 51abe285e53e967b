#pragma once

#include "scene/ISceneQuery.h"

#include <cstdint>
#include <vector>

// Lists every item of the scene, in index order, with one independent cursor per kind of item.
class CSceneQuery : public ISceneQuery {
public:
    CSceneQuery(std::int64_t sceneObjectCount, std::int64_t pointLightCount, std::int64_t directionalLightCount);

    // Starts over with new counts, as if newly made; allocates only when a list grows beyond any earlier size.
    void reset(std::int64_t sceneObjectCount, std::int64_t pointLightCount, std::int64_t directionalLightCount);

    bool hasNextSceneObject() const override;
    std::int64_t getNextSceneObject() override;
    bool hasNextPointLight() const override;
    std::int64_t getNextPointLight() override;
    bool hasNextDirectionalLight() const override;
    std::int64_t getNextDirectionalLight() override;

private:
    static void fillAscending(std::vector<std::int64_t>& indices, std::int64_t count);
    static std::int64_t takeNext(const std::vector<std::int64_t>& indices, std::uint32_t& cursor);

    std::uint32_t sceneObjectCursor = 0;
    std::uint32_t pointLightCursor = 0;
    std::uint32_t directionalLightCursor = 0;
    std::vector<std::int64_t> sceneObjects;
    std::vector<std::int64_t> pointLights;
    std::vector<std::int64_t> directionalLights;
};
