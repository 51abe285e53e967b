#include "graphics/renderer/CLightTiles.h"

#include "graphics/renderer/CFrustum.h"

#include <algorithm>
#include <cmath>

namespace {

// A sphere this close to the eye plane (or across it) has an unbounded image.
constexpr float kMinimumDepth = 1e-4f;

bool isFinite(const glm::vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

// Pixel column or row of a clip-space coordinate in -1..1, clamped to the screen.
std::uint32_t toPixel(float ndc, std::uint32_t size, bool roundUp) {
    const float pixel = (ndc * 0.5f + 0.5f) * static_cast<float>(size);
    const float rounded = roundUp ? std::ceil(pixel) : std::floor(pixel);
    return static_cast<std::uint32_t>(std::clamp(rounded, 0.0f, static_cast<float>(size)));
}

// Bounds, as normalised device coordinates along one screen axis, of a sphere wholly in front of the eye plane:
// where the two lines from the eye that touch the sphere in the plane of that axis and the view direction meet the
// screen. offset is the sphere centre's offset along the axis, depth its distance in front of the eye plane, scale
// and shift the projection's entries for the axis (a perspective projection: ndc = scale * offset / depth - shift).
// Worked out in double precision: the squares of a float radius as large as 1e30 still fit.
glm::vec2 tangentBounds(double offset, double depth, double radius, float scale, float shift) {
    const double denominator = depth * depth - radius * radius;
    const double spread = radius * std::sqrt(offset * offset + denominator);
    const auto low = static_cast<float>((offset * depth - spread) / denominator);
    const auto high = static_cast<float>((offset * depth + spread) / denominator);
    return glm::vec2(scale * low - shift, scale * high - shift);
}

} // namespace

bool CLightTiles::canLight(const SFramePointLight& light) {
    const bool finite = isFinite(light.position) && isFinite(light.color) && std::isfinite(light.radius) &&
                        std::isfinite(light.intensity);
    const bool adds = glm::all(glm::greaterThanEqual(light.color, glm::vec3(0.0f)));
    return finite && adds && light.radius > 0.0f && light.intensity > 0.0f;
}

// A sphere that reaches the eye plane covers an unbounded part of the view: its rectangle is the whole screen.
bool CLightTiles::screenRect(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& centre, float radius,
                             std::uint32_t width, std::uint32_t height, SRect& rect) {
    const glm::vec3 viewCentre(view * glm::vec4(centre, 1.0f));
    const float depth = -viewCentre.z;
    glm::vec2 columns(-1.0f, 1.0f);
    glm::vec2 rows(-1.0f, 1.0f);
    if (depth - radius > kMinimumDepth) {
        columns = tangentBounds(viewCentre.x, depth, radius, projection[0][0], projection[2][0]);
        rows = tangentBounds(viewCentre.y, depth, radius, projection[1][1], projection[2][1]);
    }
    rect = {toPixel(columns.x, width, false), toPixel(rows.x, height, false), toPixel(columns.y, width, true),
            toPixel(rows.y, height, true)};
    return rect.x0 < rect.x1 && rect.y0 < rect.y1;
}

std::uint32_t CLightTiles::sliceOf(float distance) {
    if (!(distance > kSliceNear)) {
        return 0;
    }
    const float slice = 1.0f + std::floor(std::log(distance / kSliceNear) * sliceScale());
    return static_cast<std::uint32_t>(std::min(slice, static_cast<float>(kDepthSlices - 1)));
}

float CLightTiles::sliceScale() {
    return static_cast<float>(kDepthSlices - 1) / std::log(kSliceFar / kSliceNear);
}

template <typename Visit>
void CLightTiles::forEachCell(const SCellBox& box, Visit&& visit) const {
    for (std::uint32_t row = box.y0; row < box.y1; ++row) {
        for (std::uint32_t column = box.x0; column < box.x1; ++column) {
            for (std::uint32_t slice = box.z0; slice < box.z1; ++slice) {
                visit(cellOf(column, row, slice));
            }
        }
    }
}

void CLightTiles::build(const std::vector<SFramePointLight>& lights, const glm::mat4& view, const glm::mat4& projection,
                        std::uint32_t width, std::uint32_t height) {
    columns = (width + kTileSize - 1) / kTileSize;
    rows = (height + kTileSize - 1) / kTileSize;
    const CFrustum frustum(projection * view);
    const std::size_t maxLights = maxEntries > 0 ? maxEntries / 2 : lights.size();
    cellBoxes.clear();
    lightData.clear();
    culled = 0;
    for (const SFramePointLight& light : lights) {
        SRect rect;
        if (!canLight(light) || !frustum.intersectsSphere(light.position, light.radius) ||
            !screenRect(view, projection, light.position, light.radius, width, height, rect) ||
            cellBoxes.size() >= maxLights) {
            ++culled;
            continue;
        }
        // A little room either way, so that the shaders' own rounding of a distance cannot put a surface within
        // reach into a slice the light is not in.
        const float distance = -(view * glm::vec4(light.position, 1.0f)).z;
        const std::uint32_t nearest = sliceOf((distance - light.radius) * 0.999f);
        const std::uint32_t farthest = sliceOf((distance + light.radius) * 1.001f);
        cellBoxes.push_back({rect.x0 / kTileSize, rect.y0 / kTileSize, (rect.x1 - 1) / kTileSize + 1,
                             (rect.y1 - 1) / kTileSize + 1, nearest, farthest + 1});
        lightData.insert(lightData.end(), {light.position.x, light.position.y, light.position.z, light.radius,
                                           light.color.r, light.color.g, light.color.b, light.intensity});
    }
    countTiles();
    fillTiles();
}

// Counts each cell's lights, then gives each list its place after the lists before it (a counting sort).
void CLightTiles::countTiles() {
    counts.assign(static_cast<std::size_t>(columns) * rows * kDepthSlices, 0);
    for (const SCellBox& box : cellBoxes) {
        forEachCell(box, [this](std::size_t cell) { ++counts[cell]; });
    }
    tileRanges.resize(counts.size() * 2);
    std::size_t offset = 0;
    dropped = 0;
    for (std::size_t cell = 0; cell < counts.size(); ++cell) {
        std::uint32_t count = std::min(counts[cell], kMaxLightsPerCell);
        if (maxEntries > 0) {
            count = static_cast<std::uint32_t>(std::min<std::size_t>(count, maxEntries - offset));
        }
        dropped += counts[cell] - count;
        tileRanges[cell * 2] = static_cast<std::uint32_t>(offset);
        tileRanges[cell * 2 + 1] = count;
        counts[cell] = 0;
        offset += count;
    }
    // Moving lights change the lists' length from frame to frame: room for half as much again keeps steady frames
    // from growing the storage.
    if (offset > entries.capacity()) {
        entries.reserve(offset + offset / 2);
    }
    entries.resize(offset);
}

void CLightTiles::fillTiles() {
    for (std::size_t light = 0; light < cellBoxes.size(); ++light) {
        forEachCell(cellBoxes[light], [this, light](std::size_t cell) {
            if (counts[cell] < tileRanges[cell * 2 + 1]) {
                entries[tileRanges[cell * 2] + counts[cell]] = static_cast<std::uint32_t>(light);
                ++counts[cell];
            }
        });
    }
}
