#include "graphics/renderer/frame/CLightTiles.h"

#include "graphics/renderer/frame/CFrustum.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace {

// A sphere in view space, its centre as offsets across and up the view and depth in front of the eye.
struct SBall {
    glm::vec3 centre;
    float radius;
};

// Cuts a ball down to its part in a half-space whose plane lies distanceOutside from the ball's centre (zero or less:
// the centre lies inside, and the ball stays whole); intoPlane is the plane's unit normal, pointing into the
// half-space. That part lies within the smaller ball around the centre's foot on the plane, through the circle where
// ball and plane meet. False when the ball lies wholly outside.
bool capBall(SBall& ball, float distanceOutside, const glm::vec3& intoPlane) {
    if (distanceOutside <= 0.0f) {
        return true;
    }
    if (distanceOutside >= ball.radius) {
        return false;
    }
    ball.centre += intoPlane * distanceOutside;
    // A difference of squares would overflow to infinity minus infinity for radii beyond 1e19.
    ball.radius = std::sqrt((ball.radius - distanceOutside) * (ball.radius + distanceOutside));
    return true;
}

// The part of a ball between two depths.
bool capToDepths(SBall& ball, float nearDepth, float farDepth) {
    const float depth = ball.centre.z;
    return capBall(ball, nearDepth - depth, glm::vec3(0.0f, 0.0f, 1.0f)) &&
           capBall(ball, depth - farDepth, glm::vec3(0.0f, 0.0f, -1.0f));
}

// The part of a ball in a wedge between two planes through the eye, up = lowSlope * depth and up = highSlope * depth.
bool capToRow(SBall& ball, float lowSlope, float highSlope) {
    const float lowLength = std::sqrt(1.0f + lowSlope * lowSlope);
    const float highLength = std::sqrt(1.0f + highSlope * highSlope);
    const float belowLow = (lowSlope * ball.centre.z - ball.centre.y) / lowLength;
    const float aboveHigh = (ball.centre.y - highSlope * ball.centre.z) / highLength;
    return capBall(ball, belowLow, glm::vec3(0.0f, 1.0f, -lowSlope) / lowLength) &&
           capBall(ball, aboveHigh, glm::vec3(0.0f, -1.0f, highSlope) / highLength);
}

// Offsets per unit of depth of the edges of tiles along one axis, the last edge clamped to the screen, for a
// projection with ndc = scale * offset / depth - shift.
void tileEdgeSlopes(std::uint32_t tiles, std::uint32_t size, float scale, float shift, std::vector<float>& slopes) {
    slopes.resize(tiles + 1);
    for (std::uint32_t edge = 0; edge <= tiles; ++edge) {
        const float pixel = static_cast<float>(std::min(edge * CLightTiles::kTileSize, size));
        slopes[edge] = (pixel / static_cast<float>(size) * 2.0f - 1.0f + shift) / scale;
    }
}

} // namespace

void CLightTiles::computeGeometry(const glm::mat4& projection, std::uint32_t width, std::uint32_t height) {
    geometry.width = width;
    geometry.columnScale = projection[0][0];
    geometry.columnShift = projection[2][0];
    tileEdgeSlopes(rows, height, projection[1][1], projection[2][1], geometry.rowSlopes);
    geometry.sliceStarts.resize(kDepthSlices + 1);
    geometry.sliceStarts[0] = 0.0f;
    for (std::uint32_t slice = 1; slice < kDepthSlices; ++slice) {
        geometry.sliceStarts[slice] = kSliceNear * std::exp(static_cast<float>(slice - 1) / sliceScale());
    }
    geometry.sliceStarts[kDepthSlices] = std::numeric_limits<float>::infinity();
}

template <typename Visit>
void CLightTiles::forEachCell(const SLightCells& cells, Visit&& visit) const {
    for (std::size_t index = cells.first; index < cells.end; ++index) {
        const SSpan& span = spans[index];
        const std::size_t rowStart = cellOf(0, span.row, span.slice);
        for (std::size_t cell = rowStart + span.x0; cell < rowStart + span.x1; ++cell) {
            visit(cell);
        }
    }
}

// For each slice and row of tiles of the light's rectangle, the tiles of that row the part of the sphere within the
// slice and row can reach: the sphere is cut down to a smaller one at each step, so the rows and columns at the
// rectangle's corners, which the sphere does not reach, are left out. A part that reaches the eye plane keeps the
// rectangle's columns.
void CLightTiles::addSpans(const glm::vec3& viewCentre, float radius, const SRect& rect) {
    const float depth = -viewCentre.z;
    // Room for the shaders' rounding of positions and distances.
    const SBall sphere{glm::vec3(viewCentre.x, viewCentre.y, depth), radius * 1.001f + 1e-4f};
    const std::uint32_t nearest = sliceOf((depth - radius) * 0.999f);
    const std::uint32_t farthest = sliceOf((depth + radius) * 1.001f);
    const std::uint32_t x0 = rect.x0 / kTileSize;
    const std::uint32_t x1 = (rect.x1 - 1) / kTileSize + 1;
    for (std::uint32_t slice = nearest; slice <= farthest; ++slice) {
        SBall inSlice = sphere;
        // A little room either way for the shaders' rounding of a distance.
        if (!capToDepths(inSlice, geometry.sliceStarts[slice] * 0.999f, geometry.sliceStarts[slice + 1] * 1.001f)) {
            continue;
        }
        for (std::uint32_t row = rect.y0 / kTileSize; row <= (rect.y1 - 1) / kTileSize; ++row) {
            SBall inRow = inSlice;
            if (!capToRow(inRow, geometry.rowSlopes[row], geometry.rowSlopes[row + 1])) {
                continue;
            }
            // Written so that a part too large for floats to place keeps the whole row.
            if (!(inRow.centre.z - inRow.radius > kMinimumDepth)) {
                spans.push_back({row, slice, x0, x1});
                continue;
            }
            const glm::vec2 bounds =
                tangentBounds(inRow.centre.x, inRow.centre.z, inRow.radius, geometry.columnScale, geometry.columnShift);
            const std::uint32_t first = std::max(x0, toPixel(bounds.x, geometry.width, false) / kTileSize);
            const std::uint32_t last = toPixel(bounds.y, geometry.width, true);
            const std::uint32_t end = last == 0 ? 0 : std::min(x1, (last - 1) / kTileSize + 1);
            if (first < end) {
                spans.push_back({row, slice, first, end});
            }
        }
    }
}

void CLightTiles::build(const std::vector<SFramePointLight>& lights, const glm::mat4& view, const glm::mat4& projection,
                        std::uint32_t width, std::uint32_t height) {
    columns = (width + kTileSize - 1) / kTileSize;
    rows = (height + kTileSize - 1) / kTileSize;
    const CFrustum frustum(projection * view);
    computeGeometry(projection, width, height);
    const std::size_t maxLights = maxEntries > 0 ? maxEntries / 2 : lights.size();
    lightCells.clear();
    spans.clear();
    lightData.clear();
    culled = 0;
    for (const SFramePointLight& light : lights) {
        SRect rect;
        if (!canLight(light) || !frustum.intersectsSphere(light.position, light.radius) ||
            !screenRect(view, projection, light.position, light.radius, width, height, rect) ||
            lightCells.size() >= maxLights) {
            ++culled;
            continue;
        }
        const std::size_t first = spans.size();
        addSpans(glm::vec3(view * glm::vec4(light.position, 1.0f)), light.radius, rect);
        lightCells.push_back({first, spans.size()});
        lightData.insert(lightData.end(), {light.position.x, light.position.y, light.position.z, light.radius,
                                           light.color.r, light.color.g, light.color.b, light.intensity});
    }
    countTiles();
    fillTiles();
}

// Counts each cell's lights, then gives each list its place after the lists before it (a counting sort).
void CLightTiles::countTiles() {
    counts.assign(static_cast<std::size_t>(columns) * rows * kDepthSlices, 0);
    for (const SLightCells& cells : lightCells) {
        forEachCell(cells, [this](std::size_t cell) { ++counts[cell]; });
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
    for (std::size_t light = 0; light < lightCells.size(); ++light) {
        forEachCell(lightCells[light], [this, light](std::size_t cell) {
            if (counts[cell] < tileRanges[cell * 2 + 1]) {
                entries[tileRanges[cell * 2] + counts[cell]] = static_cast<std::uint32_t>(light);
                ++counts[cell];
            }
        });
    }
}
