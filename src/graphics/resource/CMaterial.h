#pragma once

#include "graphics/gl/CTexture.h"
#include "graphics/resource/CShaderProgram.h"

// The textures and custom program of a material; refers to objects owned by the graphics resource manager.
class CMaterial {
public:
    CMaterial(CTexture* diffuse, CTexture* normal, CTexture* specular, CTexture* glow, CTexture* alpha,
              CShaderProgram* customShader);

    // Takes all six references (null ones clear an entry) only when every given texture and program is valid.
    bool init(CTexture* diffuse, CTexture* normal, CTexture* specular, CTexture* glow, CTexture* alpha,
              CShaderProgram* customShader);

    CTexture* getDiffuseTexture() const { return diffuseTexture; }
    CTexture* getNormalTexture() const { return normalTexture; }
    CTexture* getSpecularTexture() const { return specularTexture; }
    CTexture* getGlowTexture() const { return glowTexture; }
    CTexture* getAlphaTexture() const { return alphaTexture; }
    CShaderProgram* getCustomShader() const { return customShader; }

    bool hasDiffuseTexture() const { return diffuseTexture != nullptr; }
    bool hasNormalTexture() const { return normalTexture != nullptr; }
    bool hasSpecularTexture() const { return specularTexture != nullptr; }
    bool hasGlowTexture() const { return glowTexture != nullptr; }
    bool hasAlphaTexture() const { return alphaTexture != nullptr; }
    bool hasCustomShader() const { return customShader != nullptr; }

private:
    CTexture* diffuseTexture = nullptr;
    CTexture* normalTexture = nullptr;
    CTexture* specularTexture = nullptr;
    CTexture* glowTexture = nullptr;
    CTexture* alphaTexture = nullptr;
    CShaderProgram* customShader = nullptr;
};
