/*
 * Computes the vertices and triangles of the generated meshes. Spheres, tori, floors and cylinder
 * sides give grid a function from two parameters to a vertex; grid samples it and passes triangles
 * to addOutwardTriangle, which settles their winding. Boxes and the screen quad rely on their
 * corner order instead, and the pillar joins finished parts with append. The functions share only
 * constants, so they can be called in any order.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float twoPi = 2.0f * pi;

// Adds the triangle so that it winds counter-clockwise around the given outward direction; triangles without
// area (the poles of a sphere) are dropped.
void addOutwardTriangle(MeshBuilder& mesh, const SVertex& a, const SVertex& b, const SVertex& c,
                        const glm::vec3& outward) {
    // Perpendicular to the triangle, with twice its area as length; the side it points to tells
    // how a, b, c wind.
    const glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
    // The dot product is the squared length, so the limit stands for a length of 1e-7, or an area
    // of 5e-8.
    if (glm::dot(faceNormal, faceNormal) < 1e-14f) {
        return;
    }
    // Each triangle gets three vertices of its own, with consecutive indices. Equal values are
    // merged only when the mesh is written.
    const std::uint32_t first = mesh.addVertex(a);
    if (glm::dot(faceNormal, outward) >= 0.0f) {
        mesh.addVertex(b);
        mesh.addVertex(c);
    } else {
        // Swapping two corners reverses the winding.
        mesh.addVertex(c);
        mesh.addVertex(b);
    }
    mesh.addTriangle(first, first + 1, first + 2);
}

// Samples a surface on a (columns + 1) x (rows + 1) grid of parameters s, t in 0..1 and joins neighbouring
// samples into triangles that face along the sampled normals.
MeshBuilder grid(int columns, int rows, const std::function<SVertex(float, float)>& surface) {
    std::vector<SVertex> samples;
    // Both ends are sampled, so columns and rows must be at least 1. On a closed surface the last
    // column lies on the first but has its own texture coordinate, which keeps the last cell from
    // running the texture backwards.
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            samples.push_back(surface(static_cast<float>(column) / static_cast<float>(columns),
                                      static_cast<float>(row) / static_cast<float>(rows)));
        }
    }
    MeshBuilder mesh;
    // Samples lie row by row: with 4 columns a row holds 5, so column 1 of row 2 is sample 2 * 5 +
    // 1 = 11. The references stay valid because samples no longer grows.
    const auto at = [&](int column, int row) -> const SVertex& { return samples[row * (columns + 1) + column]; };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const SVertex& topLeft = at(column, row);
            const SVertex& topRight = at(column + 1, row);
            const SVertex& bottomLeft = at(column, row + 1);
            const SVertex& bottomRight = at(column + 1, row + 1);
            // Only the sign of the dot product with this sum matters, so it is not normalised. At
            // a pole one of the cell's two triangles collapses and is dropped.
            addOutwardTriangle(mesh, topLeft, bottomLeft, bottomRight,
                               topLeft.normal + bottomLeft.normal + bottomRight.normal);
            addOutwardTriangle(mesh, topLeft, bottomRight, topRight,
                               topLeft.normal + bottomRight.normal + topRight.normal);
        }
    }
    return mesh;
}

// Box between two corners; each face shows textureDensity texture repeats per world unit.
MeshBuilder box(const glm::vec3& low, const glm::vec3& high, float textureDensity) {
    struct SFace {
        glm::vec3 normal, right, up;
    };
    // In each entry right x up equals the normal, which makes the corner order below
    // counter-clockwise from outside. A new entry must keep this.
    const SFace faces[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    const glm::vec3 centre = 0.5f * (low + high);
    const glm::vec3 half = 0.5f * (high - low);
    MeshBuilder mesh;
    for (const SFace& face : faces) {
        // The product is per component, so each axis direction picks out the half extent along its
        // own axis.
        const glm::vec3 faceCentre = centre + face.normal * half;
        const glm::vec3 right = face.right * half;
        const glm::vec3 up = face.up * half;
        // right spans half the face, hence the factor 2. A side of 1 by 0.3 at density 1 gets
        // texture coordinates up to 1 and 0.3, so the texture is not stretched.
        const float width = 2.0f * glm::length(right) * textureDensity;
        const float height = 2.0f * glm::length(up) * textureDensity;
        const std::uint32_t topLeft = mesh.addVertex({faceCentre - right + up, face.normal, {0, 0}});
        const std::uint32_t bottomLeft = mesh.addVertex({faceCentre - right - up, face.normal, {0, height}});
        const std::uint32_t bottomRight = mesh.addVertex({faceCentre + right - up, face.normal, {width, height}});
        const std::uint32_t topRight = mesh.addVertex({faceCentre + right + up, face.normal, {width, 0}});
        mesh.addQuad(topLeft, bottomLeft, bottomRight, topRight);
    }
    return mesh;
}

// Open cylinder about the y axis from bottom to top. The texture wraps an even number of times around it, so
// the mirrored horizontal repeat of the renderer's textures meets itself at the seam.
MeshBuilder cylinderSide(float radius, float bottom, float top, int sides, float textureDensity) {
    // For radius 0.32 and density 1 half the circumference is about 1.005, which rounds to 1 and
    // gives 2 wraps. The lower bound keeps thin cylinders at 2 rather than 0.
    const float wraps = 2.0f * std::max(1.0f, std::round(0.5f * twoPi * radius * textureDensity));
    const float height = top - bottom;
    // One row is enough because the side is straight from top to bottom; t runs downwards from the
    // top.
    return grid(sides, 1, [=](float s, float t) {
        const float angle = twoPi * s;
        const glm::vec3 normal(std::sin(angle), 0.0f, std::cos(angle));
        return SVertex{normal * radius + glm::vec3(0.0f, top - t * height, 0.0f),
                       normal,
                       {s * wraps, t * height * textureDensity}};
    });
}

MeshBuilder disc(float radius, float y, bool facingUp, int sides) {
    const glm::vec3 normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    // The texture coordinates place the disc as a circle inside the unit square, with its centre
    // at 0.5, 0.5.
    const SVertex centre{{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}};
    MeshBuilder mesh;
    for (int side = 0; side < sides; ++side) {
        const auto rim = [&](int index) {
            const float angle = twoPi * static_cast<float>(index) / static_cast<float>(sides);
            const glm::vec2 direction(std::sin(angle), std::cos(angle));
            return SVertex{{radius * direction.x, y, radius * direction.y}, normal, 0.5f + 0.5f * direction};
        };
        // Passing the normal as outward direction gives the right winding for both facings. The
        // last rim point, at a full turn, closes the disc.
        addOutwardTriangle(mesh, centre, rim(side), rim(side + 1), normal);
    }
    return mesh;
}

// A closed curve for angles from 0 to 2 pi: it goes twice around the y axis while its radius and
// height swing three times. The radius runs from 1 to 3 before scaling, so from 0.32 to 0.96 after
// it; angle 0 gives (0.96, 0, 0).
glm::vec3 knotCurve(float angle) {
    const float radius = 2.0f + std::cos(3.0f * angle);
    return 0.32f * glm::vec3(radius * std::cos(2.0f * angle), -std::sin(3.0f * angle), radius * std::sin(2.0f * angle));
}

} // namespace

namespace shapes {

MeshBuilder sphere(int slices, int stacks) {
    return grid(slices, stacks, [](float s, float t) {
        const float azimuth = twoPi * s;
        const float polar = pi * t;
        // On a unit sphere the position is also the normal. t runs from the top pole to the bottom
        // one; s = 0.25 and t = 0.5 give (1, 0, 0).
        const glm::vec3 normal(std::sin(polar) * std::sin(azimuth), std::cos(polar),
                               std::sin(polar) * std::cos(azimuth));
        return SVertex{normal, normal, {s, t}};
    });
}

MeshBuilder screenQuad() {
    MeshBuilder mesh;
    const glm::vec3 normal(0.0f, 0.0f, 1.0f);
    // The corners span -1 to 1, as normalised device coordinates do. Unlike in box, the second
    // texture coordinate grows upwards.
    const std::uint32_t lowerLeft = mesh.addVertex({{-1, -1, 0}, normal, {0, 0}});
    const std::uint32_t lowerRight = mesh.addVertex({{1, -1, 0}, normal, {1, 0}});
    const std::uint32_t upperRight = mesh.addVertex({{1, 1, 0}, normal, {1, 1}});
    const std::uint32_t upperLeft = mesh.addVertex({{-1, 1, 0}, normal, {0, 1}});
    mesh.addQuad(lowerLeft, lowerRight, upperRight, upperLeft);
    return mesh;
}

MeshBuilder floor(float size, int cells, float tileSize) {
    return grid(cells, cells, [=](float s, float t) {
        // Centres the floor on the origin: a size of 10 runs from -5 to 5, and a tile size of 2
        // then repeats the texture 5 times. The cell count changes only how finely the plane is
        // divided.
        const glm::vec2 place = size * (glm::vec2(s, t) - 0.5f);
        return SVertex{{place.x, 0.0f, place.y}, {0.0f, 1.0f, 0.0f}, size * glm::vec2(s, t) / tileSize};
    });
}

MeshBuilder cube() {
    return box(glm::vec3(-0.5f), glm::vec3(0.5f), 1.0f);
}

MeshBuilder torus(float majorRadius, float minorRadius, int rings, int sides) {
    return grid(rings, sides, [=](float s, float t) {
        const float around = twoPi * s;
        // The minus sign makes t run downwards from the outer rim, which sets the direction of the
        // texture; the winding is settled by grid.
        const float tube = -twoPi * t;
        const glm::vec3 normal(std::cos(tube) * std::sin(around), std::sin(tube), std::cos(tube) * std::cos(around));
        const glm::vec3 centre(majorRadius * std::sin(around), 0.0f, majorRadius * std::cos(around));
        // Both repeat counts are even, so the texture meets itself at the seams under plain and
        // mirrored repeat alike.
        return SVertex{centre + minorRadius * normal, normal, {6.0f * s, 2.0f * t}};
    });
}

MeshBuilder pillar() {
    const float density = 1.0f;
    // The parts are stacked without gaps: base up to 0.3, shaft to 3.6, collar to 3.75 and top
    // block to 4.
    MeshBuilder mesh = box({-0.5f, 0.0f, -0.5f}, {0.5f, 0.3f, 0.5f}, density);
    mesh.append(cylinderSide(0.32f, 0.3f, 3.6f, 32, density));
    mesh.append(cylinderSide(0.42f, 3.6f, 3.75f, 32, density));
    // The collar stands out 0.1 beyond the shaft, so its open underside would be visible. Its
    // upper end needs no disc, as the wider block covers it.
    mesh.append(disc(0.42f, 3.6f, false, 32));
    mesh.append(box({-0.48f, 3.75f, -0.48f}, {0.48f, 4.0f, 0.48f}, density));
    return mesh;
}

MeshBuilder torusKnot(int segments, int sides) {
    const float tubeRadius = 0.13f;
    const float step = 1e-3f;
    return grid(segments, sides, [=](float s, float t) {
        const float angle = twoPi * s;
        const glm::vec3 centre = knotCurve(angle);
        // A central difference gives the direction of the curve. Stepping past either end of the
        // range is fine because the curve repeats.
        const glm::vec3 tangent = glm::normalize(knotCurve(angle + step) - knotCurve(angle - step));
        // The second difference points to where the curve bends, and only its direction is used.
        // The frame needs a curve that bends at each sample, since a straight piece would leave
        // the cross product below without a direction.
        const glm::vec3 bend = knotCurve(angle + step) - 2.0f * centre + knotCurve(angle - step);
        const glm::vec3 binormal = glm::normalize(glm::cross(tangent, bend));
        // Already of unit length, as its two factors are perpendicular unit vectors. The frame
        // depends only on the place on the curve, so the tube's end meets its start without a
        // twist.
        const glm::vec3 principal = glm::cross(binormal, tangent);
        const float around = twoPi * t;
        const glm::vec3 normal = std::cos(around) * principal + std::sin(around) * binormal;
        return SVertex{centre + tubeRadius * normal, normal, {24.0f * s, t}};
    });
}

MeshBuilder gem(int facets) {
    const glm::vec3 top(0.0f, 0.9f, 0.0f);
    const glm::vec3 bottom(0.0f, -0.9f, 0.0f);
    // turn shifts a ring by a fraction of a facet. With 8 facets a turn of 0.5 puts corner 0 at
    // 22.5 degrees, midway between the unturned corners at 0 and 45.
    const auto ring = [=](int index, float radius, float y, float turn) {
        const float angle = twoPi * (static_cast<float>(index) + turn) / static_cast<float>(facets);
        return glm::vec3(radius * std::sin(angle), y, radius * std::cos(angle));
    };
    MeshBuilder mesh;
    // Every facet shows the same triangle of the texture, so there is no seam around the gem.
    const auto facet = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        // The origin lies inside the gem, so the centre of a facet, seen from there, points
        // outwards.
        const glm::vec3 outward = (a + b + c) / 3.0f;
        glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        if (glm::dot(normal, outward) < 0.0f) {
            // addOutwardTriangle reorders corners but keeps their stored normals, so the normal
            // has to be turned here.
            normal = -normal;
        }
        addOutwardTriangle(mesh, {a, normal, {0.5f, 0.0f}}, {b, normal, {0.0f, 1.0f}}, {c, normal, {1.0f, 1.0f}},
                           outward);
    };
    // Each step adds four facets: one to the top, two in the band between the rings and one to the
    // bottom. With 8 facets that makes 32 triangles, and index + 1 closes the ring after a full
    // turn.
    for (int index = 0; index < facets; ++index) {
        const glm::vec3 crownA = ring(index, 0.38f, 0.45f, 0.5f);
        const glm::vec3 crownB = ring(index + 1, 0.38f, 0.45f, 0.5f);
        const glm::vec3 girdleA = ring(index, 0.6f, 0.1f, 0.0f);
        const glm::vec3 girdleB = ring(index + 1, 0.6f, 0.1f, 0.0f);
        facet(top, crownA, crownB);
        // girdleB lies halfway between crownA and crownB, and crownA halfway between the two
        // girdle corners, so these two triangles fill the band in a zigzag.
        facet(crownA, girdleB, crownB);
        facet(crownA, girdleA, girdleB);
        facet(girdleA, bottom, girdleB);
    }
    return mesh;
}

} // namespace shapes
