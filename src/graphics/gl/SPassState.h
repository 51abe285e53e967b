#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

enum class ECullMode { None, Back, Front };
enum class EBlendMode { None, Additive, Alpha };

// The raster state one pass draws with, stated in full so that no pass depends on what ran before it.
// Front faces are always counter-clockwise, and cube maps are always filtered seamlessly.
struct SPassState {
    bool depthTest = false;
    bool depthWrite = true;
    GLenum depthFunction = GL_LESS;
    // Depths beyond the near and far planes are clamped instead of clipping the primitive.
    bool depthClamp = false;
    ECullMode cullMode = ECullMode::Back;
    EBlendMode blendMode = EBlendMode::None;
    glm::vec4 clearColor{0.0f};
    float clearDepth = 1.0f;

    bool operator==(const SPassState& other) const {
        return depthTest == other.depthTest && depthWrite == other.depthWrite && depthFunction == other.depthFunction &&
               depthClamp == other.depthClamp && cullMode == other.cullMode && blendMode == other.blendMode &&
               clearColor == other.clearColor && clearDepth == other.clearDepth;
    }
    bool operator!=(const SPassState& other) const { return !(*this == other); }
};
