#pragma once

#include <cstdint>

// One walk over the indices of a scene's items, taken as a snapshot when the query was created.
class ISceneQuery {
public:
    virtual ~ISceneQuery() = default;

    virtual bool hasNextSceneObject() const = 0;
    // The next index, or -1 once the list is exhausted.
    virtual std::int64_t getNextSceneObject() = 0;
    virtual bool hasNextPointLight() const = 0;
    virtual std::int64_t getNextPointLight() = 0;
    virtual bool hasNextDirectionalLight() const = 0;
    virtual std::int64_t getNextDirectionalLight() = 0;
};
