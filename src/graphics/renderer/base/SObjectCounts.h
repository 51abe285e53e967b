#pragma once

#include <cstddef>

// The scene objects of the last frame: drawn, and left out because they lay outside the view.
struct SObjectCounts {
    std::size_t drawn = 0;
    std::size_t culled = 0;
};
