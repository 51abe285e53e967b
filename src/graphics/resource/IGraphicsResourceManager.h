#pragma once

#include "base/ResourceTypes.h"
#include "graphics/gl/CTexture.h"
#include "graphics/resource/CMaterial.h"
#include "graphics/resource/CMesh.h"
#include "graphics/resource/CShaderProgram.h"

#include <cstdint>

// The GPU objects of the resources, looked up by resource id. Pointers stay valid until the object is replaced
// under its id or the manager is destroyed.
class IGraphicsResourceManager {
public:
    virtual ~IGraphicsResourceManager() = default;

    virtual CMesh* getMesh(ResourceId id) = 0;
    virtual CMaterial* getMaterial(ResourceId id) = 0;
    virtual CTexture* getTexture(ResourceId id) = 0;
    virtual CShaderProgram* getShaderProgram(ResourceId id) = 0;

    // Bound by the renderers in place of a material's missing textures; never null.
    virtual CTexture* getDefaultDiffuseTexture() = 0;
    virtual CTexture* getDefaultNormalTexture() = 0;
    virtual CTexture* getDefaultSpecularTexture() = 0;
    virtual CTexture* getDefaultGlowTexture() = 0;
    virtual CTexture* getDefaultAlphaTexture() = 0;

    // Grows whenever a GPU object is built or rebuilt (a texture or program may change in place), so that what was
    // drawn from the objects earlier, such as a shadow map, can tell that it may be out of date.
    virtual std::uint64_t getRevision() const = 0;
};
