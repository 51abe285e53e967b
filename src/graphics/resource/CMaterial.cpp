/*
 * Checks the parts of a material before taking them over: init tests the given textures and the
 * custom program first and only then assigns all six pointers, so a refused call leaves the
 * material as it was. The constructor goes through the same init and drops its result, so a
 * material built from an invalid part holds no references.
 */
#include "graphics/resource/CMaterial.h"

#include "debug/CLogger.h"

namespace {

bool givenButInvalid(const CTexture* texture) {
    return texture != nullptr && !texture->isValid();
}

} // namespace

CMaterial::CMaterial(CTexture* diffuse, CTexture* normal, CTexture* specular, CTexture* glow, CTexture* alpha,
                     CShaderProgram* customShader) {
    init(diffuse, normal, specular, glow, alpha, customShader);
}

bool CMaterial::init(CTexture* diffuse, CTexture* normal, CTexture* specular, CTexture* glow, CTexture* alpha,
                     CShaderProgram* customShader) {
    const struct {
        const CTexture* texture;
        const char* message;
    } roles[] = {
        {diffuse, "Diffuse texture is not valid."},   {normal, "Normal texture is not valid."},
        {specular, "Specular texture is not valid."}, {glow, "Glow texture is not valid."},
        {alpha, "Alpha texture is not valid."},
    };
    // A null entry passes; the first invalid one ends the check, so one message at most is logged
    // per call.
    for (const auto& role : roles) {
        if (givenButInvalid(role.texture)) {
            LOG_ERROR("CMaterial::init", "%s", role.message);
            return false;
        }
    }
    if (customShader != nullptr && !customShader->isValid()) {
        return false;
    }
    diffuseTexture = diffuse;
    normalTexture = normal;
    specularTexture = specular;
    glowTexture = glow;
    alphaTexture = alpha;
    this->customShader = customShader;
    return true;
}
