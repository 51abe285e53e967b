#pragma once

#include "debug/CRepeatedLogFilter.h"
#include "graphics/renderer/ARenderer.h"
#include "graphics/renderer/CMaterialTextureBinder.h"
#include "graphics/renderer/CTransformCache.h"
#include "graphics/renderer/core/CFrameBuffer.h"
#include "resource/core/ResourceTypes.h"
#include "scene/ISceneQuery.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

class CMaterial;
class CMesh;
class CShaderProgram;
class IResourceManager;

// Draws every scene object once, straight into the window, with the default program or the material's own.
class CForwardRenderer : public ARenderer {
public:
    // Null (after logging) when initialisation fails; the caller owns the result.
    static CForwardRenderer* create(IResourceManager* resourceManager);

    ~CForwardRenderer() override = default;
    CForwardRenderer(const CForwardRenderer&) = delete;
    CForwardRenderer& operator=(const CForwardRenderer&) = delete;

    bool init(IResourceManager* resourceManager);
    bool initDefaultShaders(IResourceManager* resourceManager);

    void draw(IScene& scene, ICamera& camera, IWindow& window,
              IGraphicsResourceManager& graphicsResourceManager) override;
    void draw(CMesh* mesh, const glm::mat4& translation, const glm::mat4& rotation, const glm::mat4& scale,
              CMaterial* material, IGraphicsResourceManager& graphicsResourceManager);

private:
    CForwardRenderer() = default;

    // Reports an object that cannot be drawn (through repeatedLogs) and draws the others.
    void drawSceneObject(const IScene& scene, std::int64_t index, IGraphicsResourceManager& graphicsResourceManager);
    // The material's own program, or the default one; null when the chosen one is missing.
    CShaderProgram* programFor(const CMaterial& material) const;

    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    ResourceId defaultProgramId = -1;
    CShaderProgram* defaultProgram = nullptr;
    CTransformCache transforms;
    CFrameBuffer windowBuffer = CFrameBuffer::windowFrameBuffer();
    CMaterialTextureBinder materialTextures;
    CRepeatedLogFilter repeatedLogs;
    // Kept from frame to frame, so that a steady frame allocates nothing.
    std::unique_ptr<ISceneQuery> query;
};
