#pragma once

#include "graphics/renderer/frame/CMaterialTextureBinder.h"
#include "graphics/renderer/frame/CTransformCache.h"

#include <glm/glm.hpp>

class CMesh;
class CShaderProgram;
class IGraphicsResourceManager;
struct SShadowCaster;

// Draws scene objects one by one with a pass's program: placement, material textures, mesh. Shared by every pass
// that draws objects, in either renderer.
class CObjectDrawer {
public:
    // Starts a pass: other passes bind their own textures to the material units in between.
    void beginPass() { materialTextures.reset(); }
    void draw(const SShadowCaster& object, CShaderProgram& program, IGraphicsResourceManager& graphicsResourceManager);

    // Sets "translation", "rotation", "scale" and "model" (their product) of the object being drawn.
    static void setObjectPlacement(CShaderProgram& program, const glm::mat4& translation, const glm::mat4& rotation,
                                   const glm::mat4& scale);

private:
    CTransformCache transform;
    CMaterialTextureBinder materialTextures;
};
