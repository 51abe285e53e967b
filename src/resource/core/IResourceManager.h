#pragma once

#include "base/ResourceTypes.h"
#include "resource/core/IResourceListener.h"

#include <cstdint>
#include <string>
#include <vector>

class CLoadBudget;

// Owner of every CPU-side resource. Loads read each file name once; get operations return false and leave
// their outputs untouched when the id names no record of their type.
class IResourceManager {
public:
    virtual ~IResourceManager() = default;

    virtual ResourceId createMesh(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
                                  const std::vector<float>& normals, const std::vector<float>& texCoords,
                                  EPrimitiveType primitiveType) = 0;
    virtual ResourceId loadMesh(const std::string& file) = 0;
    virtual bool getMesh(ResourceId id, std::vector<float>& positions, std::vector<std::uint32_t>& indices,
                         std::vector<float>& normals, std::vector<float>& texCoords,
                         EPrimitiveType& primitiveType) const = 0;

    virtual ResourceId createImage(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height,
                                   EColorFormat colorFormat) = 0;
    virtual ResourceId loadImage(const std::string& file, EColorFormat colorFormat) = 0;
    virtual bool getImage(ResourceId id, std::vector<std::uint8_t>& pixels, std::uint32_t& width, std::uint32_t& height,
                          EColorFormat& colorFormat) const = 0;

    virtual ResourceId createMaterial(ResourceId diffuseImage, ResourceId normalImage, ResourceId specularImage,
                                      ResourceId glowImage, ResourceId alphaImage, ResourceId shader) = 0;
    virtual ResourceId loadMaterial(const std::string& file) = 0;
    virtual bool getMaterial(ResourceId id, ResourceId& diffuseImage, ResourceId& normalImage,
                             ResourceId& specularImage, ResourceId& glowImage, ResourceId& alphaImage,
                             ResourceId& shader) const = 0;

    // Reads a whole model (glTF 2.0 or OBJ with MTL) and creates a mesh and a material per part, with the images
    // the materials use. Loads read each file name once. False, with an Error naming the file and the reason, when
    // nothing of it can be drawn; warnings about parts drawn with the default material are logged as Warnings.
    virtual bool loadModel(const std::string& file, std::vector<SModelPartResource>& parts) = 0;

    virtual ResourceId createString(const std::string& text) = 0;
    virtual ResourceId loadString(const std::string& file) = 0;
    virtual bool getString(ResourceId id, std::string& text) const = 0;
    // The files a string resource was read from, by source number: the file itself first, then the include files
    // its #line directives number 1, 2, ... (see CShaderPreprocessor). False for a string not read from a file.
    virtual bool getStringFiles(ResourceId id, std::vector<std::string>& files) const = 0;

    virtual ResourceId createShader(ResourceId vertex, ResourceId tessControl, ResourceId tessEvaluation,
                                    ResourceId geometry, ResourceId fragment) = 0;
    virtual ResourceId loadShader(const std::string& file) = 0;
    virtual bool getShader(ResourceId id, ResourceId& vertex, ResourceId& tessControl, ResourceId& tessEvaluation,
                           ResourceId& geometry, ResourceId& fragment) const = 0;

    // Forgets a model read by loadModel: its meshes, materials and images are removed (listeners hear Removed for
    // each first), so that a model replaced by another gives its memory back. A later load reads the file again.
    virtual void releaseModel(const std::string& file) = 0;

    // Loads from here on share one budget for what their files declare (a scene with everything it names, a model
    // shown on its own, a reload); the budget is returned so that the scene file's own values count too.
    virtual CLoadBudget& beginLoad() = 0;

    // A listener added twice is notified twice; removal drops every entry and always calls onDetach.
    virtual void addResourceListener(IResourceListener* listener) = 0;
    virtual void removeResourceListener(IResourceListener* listener) = 0;
};
