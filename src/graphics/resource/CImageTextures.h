#pragma once

#include "base/ResourceTypes.h"
#include "debug/CLogger.h"
#include "graphics/gl/CTexture.h"

#include <memory>
#include <unordered_map>

// The textures made from image records, at most one per image and colour space, each made when the first material
// asks for it: an image that materials use only as colour holds no linear copy in GPU memory, one used only as data
// no sRGB copy. Pointers stay valid for the life of this object; a changed image is loaded into them in place.
class CImageTextures {
public:
    // The image's texture in the colour space; made from the record when there is none yet. Null when there is none
    // and no record is at hand. An image that does not make a usable texture gives its (invalid) texture.
    CTexture* get(ResourceId imageId, ETextureColorSpace colorSpace, const SImageData* record);
    CTexture* find(ResourceId imageId, ETextureColorSpace colorSpace) const;
    // Loads the changed image into each texture made from it; false, after an Error line at site, when one cannot
    // take it (it stays as it was).
    bool update(ResourceId imageId, const SImageData& image, const SLogSite& site);
    // Deletes the textures made from the image.
    void remove(ResourceId imageId);
    // The GPU memory of every texture held.
    std::uint64_t getByteSize() const;

private:
    using TextureMap = std::unordered_map<ResourceId, std::unique_ptr<CTexture>>;

    TextureMap& texturesIn(ETextureColorSpace colorSpace) {
        return colorSpace == ETextureColorSpace::Srgb ? srgb : linear;
    }
    const TextureMap& texturesIn(ETextureColorSpace colorSpace) const {
        return colorSpace == ETextureColorSpace::Srgb ? srgb : linear;
    }

    TextureMap linear;
    TextureMap srgb;
};
