/*
 * Owns the frame buffers and images that passes declare, and lists the window and the aliases
 * among the images so that one search by name finds them all. create() and addAlias() fill the
 * lists at the start. In each frame beginFrame() sets what every image currently shows, before
 * passes hand images on under aliases, and resize() fits all buffers to the window.
 */
#include "graphics/renderer/frame/CRenderTargets.h"

#include "graphics/gl/CRenderBuffer.h"
#include "graphics/gl/CTexture.h"
#include "graphics/renderer/frame/PassSetup.h"

#include <algorithm>
#include <cstring>

namespace {

// Window-sized targets start at this size and follow the window from the first frame on.
constexpr std::uint32_t kInitialWidth = 800;
constexpr std::uint32_t kInitialHeight = 600;

} // namespace

CRenderTargets::CRenderTargets() {
    // The window has a buffer but no texture: passes can draw to it but not read it.
    images.push_back(std::make_unique<SFrameImage>(SFrameImage{kWindow, nullptr, &windowBuffer, nullptr}));
}

CRenderTargets::~CRenderTargets() = default;

std::shared_ptr<CTexture> CRenderTargets::makeImage(const SImageDeclaration& image, const CFrameBuffer& buffer) {
    auto texture = std::make_shared<CTexture>();
    // The size is divided by the reduction and kept at 1 or more, since integer division could
    // give 0: a reduction of 4 makes 200 x 150.
    if (!texture->init(std::max(kInitialWidth / image.reduction, 1u), std::max(kInitialHeight / image.reduction, 1u),
                       image.internalFormat)) {
        return nullptr;
    }
    texture->applySampling(STextureSampling{image.filter});
    if (image.grey) {
        texture->showRedAsGrey();
    }
    // The entry keeps the name's pointer and the buffer's address, so both must outlive it.
    images.push_back(std::make_unique<SFrameImage>(SFrameImage{image.name, texture, &buffer, texture.get()}));
    return texture;
}

bool CRenderTargets::create(const STargetDeclaration& declaration, const SLogSite& site) {
    // The first colour image sets the reduction for the whole target, which resize() applies to
    // its buffer; a target with depth alone has full size.
    const std::uint32_t reduction = declaration.colors.empty() ? 1 : declaration.colors.front().reduction;
    // The target goes into the list before its images are made, because they store the address of
    // its buffer. It stays there even when a later step fails.
    targets.push_back(std::make_unique<STarget>(STarget{CFrameBuffer(), reduction}));
    CFrameBuffer& buffer = targets.back()->buffer;
    std::vector<std::shared_ptr<CTexture>> colors;
    for (const SImageDeclaration& color : declaration.colors) {
        colors.push_back(makeImage(color, buffer));
    }
    // A null name means that the target declares no depth image, which is not a failure.
    const std::shared_ptr<CTexture> depth =
        declaration.depth.name != nullptr ? makeImage(declaration.depth, buffer) : nullptr;
    // A colour that failed is a null entry in the list; a missing depth image counts as a failure
    // only if one was declared.
    const bool made = std::find(colors.begin(), colors.end(), nullptr) == colors.end() &&
                      (declaration.depth.name == nullptr || depth != nullptr);
    if (!made && declaration.failure != nullptr) {
        LOG_ERROR_AT(site, "%s", declaration.failure);
    }
    if (!made || PassSetup::reportGLError(site)) {
        return false;
    }
    if (depth != nullptr) {
        buffer.attach(depth, GL_DEPTH_ATTACHMENT);
    }
    for (std::size_t index = 0; index < colors.size(); ++index) {
        // The attachment points are consecutive constants, so the third colour, index 2, goes to
        // GL_COLOR_ATTACHMENT2.
        buffer.attach(colors[index], static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + index));
    }
    // This depth storage is a render buffer without an entry in images, so no pass can find it by
    // name and read it.
    if (declaration.depthStorage != GL_NONE) {
        auto storage = std::make_shared<CRenderBuffer>();
        storage->init(kInitialWidth, kInitialHeight, declaration.depthStorage);
        buffer.attach(storage, GL_DEPTH_ATTACHMENT);
    }
    return !PassSetup::reportGLError(site) && PassSetup::requireComplete(buffer, declaration.name, site);
}

void CRenderTargets::addAlias(const char* name) {
    // Several passes may hand on under the same alias, so a name already present is left as it is.
    if (find(name) == nullptr) {
        images.push_back(std::make_unique<SFrameImage>(SFrameImage{name, nullptr, nullptr, nullptr}));
    }
}

SFrameImage* CRenderTargets::find(const char* name) {
    for (const std::unique_ptr<SFrameImage>& image : images) {
        if (std::strcmp(image->name, name) == 0) {
            return image.get();
        }
    }
    return nullptr;
}

const SFrameImage* CRenderTargets::find(const char* name) const {
    // Casting const away is sound here because the other overload changes nothing.
    return const_cast<CRenderTargets*>(this)->find(name);
}

void CRenderTargets::resize(std::uint32_t width, std::uint32_t height) {
    windowBuffer.resize(width, height);
    for (const std::unique_ptr<STarget>& target : targets) {
        // At 1280 x 720 a reduction of 2 gives 640 x 360; a window of size 0 still gives 1 x 1.
        target->buffer.resize(std::max(width / target->reduction, 1u), std::max(height / target->reduction, 1u));
    }
}

void CRenderTargets::beginFrame() {
    for (const std::unique_ptr<SFrameImage>& image : images) {
        // Undoes the last frame's handing on: for an alias the texture is null, so an image from
        // the frame before cannot be read by mistake.
        image->current = image->texture.get();
    }
}
