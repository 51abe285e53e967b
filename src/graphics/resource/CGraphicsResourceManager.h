#pragma once

#include "graphics/resource/CImageTextures.h"
#include "graphics/resource/IGraphicsResourceManager.h"
#include "graphics/resource/TShaderObject.h"
#include "resource/core/IResourceListener.h"
#include "resource/core/IResourceManager.h"

#include <array>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

// Builds and owns the GPU object of every resource it hears of as a resource listener. Needs a current GL context
// from construction to destruction.
class CGraphicsResourceManager : public IGraphicsResourceManager, public IResourceListener {
public:
    CGraphicsResourceManager();
    // Unregisters from every resource manager before the GPU objects go.
    ~CGraphicsResourceManager() override;
    CGraphicsResourceManager(const CGraphicsResourceManager&) = delete;
    CGraphicsResourceManager& operator=(const CGraphicsResourceManager&) = delete;

    CMesh* getMesh(ResourceId id) override;
    CMaterial* getMaterial(ResourceId id) override;
    CTexture* getTexture(ResourceId id) override;
    // Logs an Error for an id without a program once, and again only after the program was built in between.
    CShaderProgram* getShaderProgram(ResourceId id) override;

    CTexture* getDefaultDiffuseTexture() override { return &defaultDiffuseTexture; }
    CTexture* getDefaultNormalTexture() override { return &defaultNormalTexture; }
    CTexture* getDefaultSpecularTexture() override { return &defaultSpecularTexture; }
    CTexture* getDefaultGlowTexture() override { return &defaultGlowTexture; }
    CTexture* getDefaultAlphaTexture() override { return &defaultAlphaTexture; }
    // Shader programs that could not be built (a stage does not compile or they do not link) and have not been built
    // since, by a live fix.
    std::size_t getFailedProgramCount() const { return failedPrograms.size(); }
    std::uint64_t getRevision() const override { return revision; }
    // GPU memory of the textures made from images, for the memory report.
    std::uint64_t getImageTextureBytes() const { return textures.getByteSize(); }

    void onAttach(IResourceManager* resourceManager) override;
    void onDetach(IResourceManager* resourceManager) override;
    // False when a changed record could not be taken into use: a mesh that cannot be drawn, an image that makes no
    // texture, a source that does not compile, a program that does not link. The previous object stays then.
    bool notify(const SResourceNotice& notice) override;

private:
    template <typename T>
    using ObjectMap = std::unordered_map<ResourceId, std::unique_ptr<T>>;

    // The image records at hand while a notice is handled, from which textures can be made.
    struct SImageRecords {
        std::array<ResourceId, 5> ids{kInvalidResourceId, kInvalidResourceId, kInvalidResourceId, kInvalidResourceId,
                                      kInvalidResourceId};
        std::array<const SImageData*, 5> records{};

        const SImageData* find(ResourceId id) const;
    };

    // An event for an id that already has an object keeps that object when the new data fail. Textures, programs
    // and materials are updated in place, so that the pointers materials and renderers hold stay valid; a mesh is
    // replaced, since it is looked up by id whenever it is drawn. An id without an object gets a new one.
    bool onMesh(ResourceId id, const SMeshData& data);
    void onRemoved(EResourceType type, ResourceId id);
    bool onImage(ResourceId id, const SImageData& data);
    bool onMaterial(ResourceId id, const SMaterialData& data, const SImageRecords& images);
    bool onShader(ResourceId id, const SShaderData& data, const SResourceNotice& notice);
    static void logLinkFailure(ResourceId id, const CShaderProgram& program);
    // A changed source is compiled again for every stage that uses it; a failed compile keeps the old stage.
    bool onStringChanged(ResourceId id, const std::string& source, const std::vector<std::string>* files);
    // Materials built before a texture or program became usable (or was rebuilt) take it up.
    void refreshMaterialsUsing(EResourceType type, ResourceId id, const SImageRecords& images);
    void initMaterial(CMaterial& material, const SMaterialData& data, const SImageRecords& images);

    // Declared in this order so that destruction runs: defaults, programs, the stages from fragment to vertex,
    // then materials, textures and meshes.
    ObjectMap<CMesh> meshes;
    CImageTextures textures;
    ObjectMap<CMaterial> materials;
    ObjectMap<CVertexShader> vertexShaders;
    ObjectMap<CTessControlShader> tessControlShaders;
    ObjectMap<CTessEvalShader> tessEvalShaders;
    ObjectMap<CGeometryShader> geometryShaders;
    ObjectMap<CFragmentShader> fragmentShaders;
    ObjectMap<CShaderProgram> shaderPrograms;
    std::unordered_map<ResourceId, SMaterialData> materialRecords;
    std::set<ResourceId> failedPrograms;
    std::set<ResourceId> reportedMissingPrograms;
    CTexture defaultDiffuseTexture;
    CTexture defaultNormalTexture;
    CTexture defaultSpecularTexture;
    CTexture defaultGlowTexture;
    CTexture defaultAlphaTexture;
    std::vector<IResourceManager*> resourceManagers;
    std::uint64_t revision = 0;
};
