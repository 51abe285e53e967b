#pragma once

#include "graphics/renderer/frame/SFrameObject.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

// The view cut into cells, square screen tiles each split by distance into depth slices, and for each cell the list of
// point lights whose sphere may reach into it, built on the CPU once per frame: each light's sphere is projected to
// a screen rectangle (conservatively: a sphere that reaches the eye plane covers the screen) and its depth range to
// slices, and the light is entered into those cells of the box they span that its sphere can reach (the sphere cut
// down to each slice and row of tiles in turn), which leaves out the box's corners. A pixel reads the list of its tile
// and of the slice of its surface's distance, so lights far in front of or behind a surface cost it nothing. The work
// is linear in the lights and the cells they reach; storage is kept from frame to frame.
class CLightTiles {
public:
    static constexpr std::uint32_t kTileSize = 16;
    // Slice 0 holds view distances up to kSliceNear, the others grow geometrically up to kSliceFar; the last also
    // holds everything beyond.
    static constexpr std::uint32_t kDepthSlices = 32;
    static constexpr float kSliceNear = 0.5f;
    static constexpr float kSliceFar = 200.0f;
    // Lists are cut at this length and the whole at the entries a buffer texture holds, so that a scene with very
    // many lights keeps memory and the work per pixel bounded; lights cut off a list do not reach that cell. The
    // busiest cell of the many-lights scene holds about 30.
    static constexpr std::uint32_t kMaxLightsPerCell = 256;

    // A half-open rectangle of pixels.
    struct SRect {
        std::uint32_t x0 = 0;
        std::uint32_t y0 = 0;
        std::uint32_t x1 = 0;
        std::uint32_t y1 = 0;
    };

    // A light with a positive, finite radius and intensity, a finite position and a finite colour without negative
    // channels (which would take light away).
    static bool canLight(const SFramePointLight& light);
    // The pixels the sphere may cover on a screen of the given size; false when that is none.
    static bool screenRect(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& centre, float radius,
                           std::uint32_t width, std::uint32_t height, SRect& rect);

    // The depth slice of a view distance.
    static std::uint32_t sliceOf(float distance);
    // Slices per unit of the logarithm of the distance, as the shaders compute the slice.
    static float sliceScale();

    // The limit on all lists together and on the lights, in buffer texture texels (0: no limit).
    void setMaxEntries(std::size_t entries) { maxEntries = entries; }
    // Bins the lights that can light and are in view; the others are counted as culled.
    void build(const std::vector<SFramePointLight>& lights, const glm::mat4& view, const glm::mat4& projection,
               std::uint32_t width, std::uint32_t height);

    std::uint32_t getColumns() const { return columns; }
    std::uint32_t getRows() const { return rows; }
    // The place of a cell in the ranges: slice by slice from near to far, each slice's tiles row by row from the
    // bottom, so that the cells of one row and slice follow each other.
    std::size_t cellOf(std::uint32_t column, std::uint32_t row, std::uint32_t slice) const {
        return (static_cast<std::size_t>(slice) * rows + row) * columns + column;
    }
    // Per cell, in the order of cellOf: the first entry of its list and the number of entries.
    const std::vector<std::uint32_t>& getTileRanges() const { return tileRanges; }
    // The lists, one after the other: indices into the binned lights.
    const std::vector<std::uint32_t>& getEntries() const { return entries; }
    // Two vec4 per binned light: position and radius, colour and intensity.
    const std::vector<float>& getLightData() const { return lightData; }
    std::size_t getBinnedLights() const { return lightData.size() / 8; }
    std::size_t getCulledLights() const { return culled; }
    // Lights left out of a list that was full, summed over the cells.
    std::size_t getDroppedEntries() const { return dropped; }

private:
    // The tiles [x0, x1) of one row and depth slice that a light's sphere may reach.
    struct SSpan {
        std::uint32_t row;
        std::uint32_t slice;
        std::uint32_t x0;
        std::uint32_t x1;
    };
    // The cells of one light: spans [first, end) of spans.
    struct SLightCells {
        std::size_t first;
        std::size_t end;
    };
    // What cutting spheres down to cells needs: the projection across the screen, the offsets up the view per unit
    // of depth at each row of tiles' edges, and where each slice starts.
    struct SCellGeometry {
        std::uint32_t width = 0;
        float columnScale = 1.0f;
        float columnShift = 0.0f;
        std::vector<float> rowSlopes;
        std::vector<float> sliceStarts;
    };
    void computeGeometry(const glm::mat4& projection, std::uint32_t width, std::uint32_t height);

    template <typename Visit>
    void forEachCell(const SLightCells& cells, Visit&& visit) const;
    void addSpans(const glm::vec3& viewCentre, float radius, const SRect& rect);
    void countTiles();
    void fillTiles();

    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    std::size_t maxEntries = 0;
    SCellGeometry geometry;
    std::vector<SLightCells> lightCells;
    std::vector<SSpan> spans;
    std::vector<std::uint32_t> counts;
    std::vector<std::uint32_t> tileRanges;
    std::vector<std::uint32_t> entries;
    std::vector<float> lightData;
    std::size_t culled = 0;
    std::size_t dropped = 0;
};
