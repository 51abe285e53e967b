#pragma once

#include <array>

class CMaterial;
class CShaderProgram;
class CTexture;
class IGraphicsResourceManager;

// Binds a material's five textures to units 0 to 4 (the manager's default where the material has none) during
// one pass over objects. Binds only on a change of material, and then only the units that the program reads and
// whose texture changes: materials share the default textures.
class CMaterialTextureBinder {
public:
    // Starts a pass: other passes bind their own textures to these units in between.
    void reset();
    void bind(CShaderProgram& program, const CMaterial& material, IGraphicsResourceManager& graphicsResourceManager);

private:
    static constexpr int kUnitCount = 5;

    const CShaderProgram* boundProgram = nullptr;
    const CMaterial* boundMaterial = nullptr;
    std::array<const CTexture*, kUnitCount> boundTextures{};
};
