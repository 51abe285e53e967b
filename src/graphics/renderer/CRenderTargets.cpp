#include "graphics/renderer/CRenderTargets.h"

#include "debug/CLogger.h"
#include "graphics/gl/CRenderBuffer.h"
#include "graphics/renderer/pass/PassSetup.h"
#include "graphics/resource/CTexture.h"

#include <algorithm>

namespace {

// Window-sized targets start at this size and follow the window from the first frame on.
constexpr std::uint32_t kInitialWidth = 800;
constexpr std::uint32_t kInitialHeight = 600;
// The light buffer's depth is a copy of the geometry buffer's, which needs the same format.
constexpr GLenum kDepthFormat = GL_DEPTH_COMPONENT24;

struct STargetFormat {
    GLenum internalFormat;
    // Passes read most targets texel for texel, at pixel centres, where nearest sampling gives what filtering would
    // for a quarter of a software rasteriser's work; a target read between its texels asks for GL_LINEAR.
    GLenum filter;
    // The window's size is divided by this.
    std::uint32_t reduction = 1;
    // A single-channel target is shown grey rather than red.
    bool grey = false;
    const char* name = nullptr;
};

// In the order of CRenderTargets::ETarget.
const STargetFormat kTargetFormats[] = {
    {kDepthFormat, GL_NEAREST},
    {GL_RGBA, GL_NEAREST},
    {GL_RGBA16F, GL_NEAREST},
    {GL_RGBA16F, GL_NEAREST},
    // FXAA blends along edges with taps between texels.
    {GL_RGB, GL_LINEAR},
    // Alpha carries depth of field's blur amount (fogged image) and near coverage (blurred image).
    {GL_RGBA, GL_NEAREST},
    {GL_RGBA, GL_NEAREST},
    {GL_RGBA, GL_NEAREST},
    // Made at a reduced size and scaled up when it is read.
    {GL_RGBA, GL_LINEAR},
    // Ambient occlusion at half size; the raw image is read between texels by its blur, the blurred one when it is
    // scaled up.
    {GL_R8, GL_LINEAR, 2, true, "Occlusion buffer"},
    {GL_R8, GL_LINEAR, 2, true, "Blurred occlusion buffer"},
    // Bloom at a quarter size, in linear light above 1.
    {GL_RGB16F, GL_LINEAR, 4, false, "Bloom buffer"},
    {GL_RGB16F, GL_LINEAR, 4, false, "Vertical bloom buffer"},
    {GL_RGB16F, GL_LINEAR, 4, false, "Blurred bloom buffer"},
};
static_assert(sizeof(kTargetFormats) / sizeof(kTargetFormats[0]) ==
                  static_cast<std::size_t>(CRenderTargets::ETarget::Count),
              "every target has a format");

using ETarget = CRenderTargets::ETarget;

} // namespace

bool CRenderTargets::createTarget(ETarget target) {
    const STargetFormat& format = kTargetFormats[index(target)];
    auto texture = std::make_shared<CTexture>();
    const bool created = texture->init(std::max(kInitialWidth / format.reduction, 1u),
                                       std::max(kInitialHeight / format.reduction, 1u), format.internalFormat);
    if (created) {
        texture->applySampling(STextureSampling{format.filter});
    }
    if (created && format.grey) {
        texture->showRedAsGrey();
    }
    textures[index(target)] = texture;
    return created;
}

bool CRenderTargets::attachColorTarget(ETarget target) {
    if (!createTarget(target)) {
        return false;
    }
    buffers[index(target)].attach(textures[index(target)], GL_COLOR_ATTACHMENT0);
    return true;
}

bool CRenderTargets::initGeometryBuffer(const char* function) {
    createTarget(ETarget::DiffuseGlow);
    createTarget(ETarget::NormalSpecular);
    createTarget(ETarget::Depth);
    if (PassSetup::reportGLError(function)) {
        return false;
    }
    CFrameBuffer& gBuffer = buffers[index(ETarget::DiffuseGlow)];
    gBuffer.attach(textures[index(ETarget::Depth)], GL_DEPTH_ATTACHMENT);
    gBuffer.attach(textures[index(ETarget::DiffuseGlow)], GL_COLOR_ATTACHMENT0);
    gBuffer.attach(textures[index(ETarget::NormalSpecular)], GL_COLOR_ATTACHMENT1);
    return !PassSetup::reportGLError(function) && PassSetup::requireComplete(gBuffer, "GBuffer", function);
}

bool CRenderTargets::initLightBuffer(const char* function) {
    if (!attachColorTarget(ETarget::Light)) {
        LOG_ERROR(function, "Failed to create color texture for light pass frame buffer.");
        return false;
    }
    auto depthBuffer = std::make_shared<CRenderBuffer>();
    depthBuffer->init(kInitialWidth, kInitialHeight, kDepthFormat);
    CFrameBuffer& lightBuffer = buffers[index(ETarget::Light)];
    lightBuffer.attach(depthBuffer, GL_DEPTH_ATTACHMENT);
    return PassSetup::requireComplete(lightBuffer, "Light buffer", function);
}

bool CRenderTargets::initLitImage(const char* function) {
    if (!attachColorTarget(ETarget::Lit)) {
        LOG_ERROR(function, "Failed to initialize illumination pass texture.");
        return false;
    }
    return !PassSetup::reportGLError(function) &&
           PassSetup::requireComplete(buffers[index(ETarget::Lit)], "Illumination buffer", function);
}

bool CRenderTargets::initPostProcessImages(const char* function) {
    const ETarget images[] = {ETarget::AntiAliased, ETarget::Fogged, ETarget::Blurred, ETarget::BlurredVertically};
    const char* names[] = {"Post process buffer 0", "Post process buffer 1", "Post process buffer 2",
                           "Post process buffer 3"};
    for (int i = 0; i < 4; ++i) {
        if (!attachColorTarget(images[i])) {
            LOG_ERROR(function, "Failed to initialize post process pass texture %i.", i);
            return false;
        }
        if (!PassSetup::requireComplete(buffers[index(images[i])], names[i], function)) {
            return false;
        }
    }
    return true;
}

bool CRenderTargets::initOcclusionImages(const char* function) {
    return initColorTargets({ETarget::Occlusion, ETarget::OcclusionBlurred}, function);
}

bool CRenderTargets::initBloomImages(const char* function) {
    return initColorTargets({ETarget::BloomBright, ETarget::BloomBlurredVertically, ETarget::Bloom}, function);
}

bool CRenderTargets::initColorTargets(std::initializer_list<ETarget> targets, const char* function) {
    for (const ETarget target : targets) {
        const char* name = kTargetFormats[index(target)].name;
        if (!attachColorTarget(target)) {
            LOG_ERROR(function, "Failed to create the texture of %s.", name);
            return false;
        }
        if (!PassSetup::requireComplete(buffers[index(target)], name, function)) {
            return false;
        }
    }
    return true;
}

void CRenderTargets::resize(std::uint32_t width, std::uint32_t height) {
    for (std::size_t target = 0; target < buffers.size(); ++target) {
        const std::uint32_t reduction = kTargetFormats[target].reduction;
        buffers[target].resize(std::max(width / reduction, 1u), std::max(height / reduction, 1u));
    }
}
