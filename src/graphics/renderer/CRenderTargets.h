#pragma once

#include "graphics/gl/CFrameBuffer.h"

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

class CTexture;

// An image and the frame buffer that draws into it.
struct SRenderTarget {
    const CFrameBuffer& buffer;
    const CTexture& image;
};

// The window-sized images of the deferred renderer (some at a fraction of the window's size), each with its format,
// filtering and size in one table, resized together once per frame. Every image has a frame buffer of its own to
// draw into, except the geometry buffer's three, which share one.
class CRenderTargets {
public:
    enum class ETarget {
        Depth,
        DiffuseGlow,
        NormalSpecular,
        Light,
        Lit,
        AntiAliased,
        Fogged,
        BlurredVertically,
        Blurred,
        Occlusion,
        OcclusionBlurred,
        BloomBright,
        BloomBlurredVertically,
        Bloom,
        Count
    };

    // Each group made by the init step of the pass that writes it, logging under that step's function; false when
    // a texture could not be made or a frame buffer is incomplete.
    bool initGeometryBuffer(const char* function);
    bool initLightBuffer(const char* function);
    bool initLitImage(const char* function);
    bool initPostProcessImages(const char* function);
    bool initOcclusionImages(const char* function);
    bool initBloomImages(const char* function);

    // Storage is made again only when the size changed.
    void resize(std::uint32_t width, std::uint32_t height);

    const CTexture& texture(ETarget target) const { return *textures[index(target)]; }
    // The frame buffer that draws into the target.
    const CFrameBuffer& buffer(ETarget target) const { return buffers[index(target)]; }
    SRenderTarget target(ETarget target) const { return {buffer(target), texture(target)}; }
    // Depth, diffuse/glow and normal/specular together.
    const CFrameBuffer& geometryBuffer() const { return buffer(ETarget::DiffuseGlow); }

private:
    static std::size_t index(ETarget target) { return static_cast<std::size_t>(target); }
    // Makes the target's texture and attaches it to its own frame buffer as colour 0.
    bool createTarget(ETarget target);
    bool attachColorTarget(ETarget target);
    // Makes each target with its own frame buffer, checking that it is complete.
    bool initColorTargets(std::initializer_list<ETarget> targets, const char* function);

    std::array<std::shared_ptr<CTexture>, static_cast<std::size_t>(ETarget::Count)> textures;
    std::array<CFrameBuffer, static_cast<std::size_t>(ETarget::Count)> buffers;
};
