/*
 * Keeps two maps of textures by image id, one linear and one sRGB, and picks between them by
 * colour space. get fills them on demand, update loads a changed image into whichever textures
 * exist and makes none, and remove clears both, after which pointers handed out for that image
 * dangle.
 */
#include "graphics/resource/CImageTextures.h"

CTexture* CImageTextures::get(ResourceId imageId, ETextureColorSpace colorSpace, const SImageData* record) {
    CTexture* stored = find(imageId, colorSpace);
    // A stored texture wins over the record, so get never reloads an image; that is left to
    // update.
    if (stored != nullptr || record == nullptr || imageId == kInvalidResourceId) {
        return stored;
    }
    auto made = std::make_unique<CTexture>(record->pixels, record->width, record->height, record->colorFormat, true,
                                           colorSpace);
    // Taken before the move, which leaves made empty.
    stored = made.get();
    texturesIn(colorSpace)[imageId] = std::move(made);
    return stored;
}

CTexture* CImageTextures::find(ResourceId imageId, ETextureColorSpace colorSpace) const {
    const TextureMap& textures = texturesIn(colorSpace);
    const auto found = textures.find(imageId);
    return found == textures.end() ? nullptr : found->second.get();
}

void CImageTextures::remove(ResourceId imageId) {
    linear.erase(imageId);
    srgb.erase(imageId);
}

bool CImageTextures::update(ResourceId imageId, const SImageData& image, const SLogSite& site) {
    bool updated = true;
    for (const ETextureColorSpace colorSpace : {ETextureColorSpace::Linear, ETextureColorSpace::Srgb}) {
        CTexture* stored = find(imageId, colorSpace);
        // An image without textures counts as updated, and a failure in one colour space does not
        // stop the other.
        if (stored != nullptr &&
            !stored->setImage(image.pixels, image.width, image.height, image.colorFormat, true, colorSpace)) {
            LOG_ERROR_AT(site, "Texture of image %lld could not be updated; it stays as it was.",
                         static_cast<long long>(imageId));
            updated = false;
        }
    }
    return updated;
}

std::uint64_t CImageTextures::getByteSize() const {
    std::uint64_t bytes = 0;
    for (const TextureMap* textures : {&linear, &srgb}) {
        for (const auto& entry : *textures) {
            // An image held in both colour spaces counts twice.
            bytes += entry.second->getByteSize();
        }
    }
    return bytes;
}
