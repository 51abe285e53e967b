/*
 * Resolves each of a material's five textures to its own or the manager's default, and binds those
 * that the program samples. bind() remembers the last program, the last material and the texture
 * on each unit to skip repeated work. That memory holds only while nothing else binds to these
 * units, so reset() has to come first in each pass.
 */
#include "graphics/renderer/frame/CMaterialTextureBinder.h"

#include "graphics/gl/CTexture.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CMaterial.h"
#include "graphics/resource/CShaderProgram.h"
#include "graphics/resource/IGraphicsResourceManager.h"

void CMaterialTextureBinder::reset() {
    boundProgram = nullptr;
    boundMaterial = nullptr;
    // Null differs from every real texture, so the next bind() sets each unit that its program
    // reads.
    boundTextures.fill(nullptr);
}

void CMaterialTextureBinder::bind(CShaderProgram& program, const CMaterial& material,
                                  IGraphicsResourceManager& graphicsResourceManager) {
    // Both must match: the same material under another program may need units that the earlier
    // program did not read.
    if (&material == boundMaterial && &program == boundProgram) {
        return;
    }
    // The position in this table is the texture unit: diffuse 0, normal 1, specular 2, glow 3,
    // alpha 4.
    const struct {
        const CTexture* texture;
        const CTexture* fallback;
        const char* sampler;
    } units[kUnitCount] = {
        {material.getDiffuseTexture(), graphicsResourceManager.getDefaultDiffuseTexture(),
         ShaderConstants::kDiffuseTexture},
        {material.getNormalTexture(), graphicsResourceManager.getDefaultNormalTexture(),
         ShaderConstants::kNormalTexture},
        {material.getSpecularTexture(), graphicsResourceManager.getDefaultSpecularTexture(),
         ShaderConstants::kSpecularTexture},
        {material.getGlowTexture(), graphicsResourceManager.getDefaultGlowTexture(), ShaderConstants::kGlowTexture},
        {material.getAlphaTexture(), graphicsResourceManager.getDefaultAlphaTexture(), ShaderConstants::kAlphaTexture},
    };
    for (int unit = 0; unit < kUnitCount; ++unit) {
        // A program that does not read a texture (the shadow programs read only the alpha map) needs no binding.
        if (program.getUniformLocation(units[unit].sampler) < 0) {
            // Nothing is bound to the unit here, so its entry in boundTextures stays true for a
            // later program.
            continue;
        }
        const CTexture* texture = units[unit].texture != nullptr ? units[unit].texture : units[unit].fallback;
        if (texture != boundTextures[unit]) {
            texture->setActive(static_cast<GLuint>(unit));
            boundTextures[unit] = texture;
        }
        // Reaches GL once per program (the program keeps sampler units).
        program.setUniform(units[unit].sampler, unit);
    }
    boundProgram = &program;
    boundMaterial = &material;
}
