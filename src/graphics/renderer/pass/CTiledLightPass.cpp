/*
 * Shades the lights without a shadow in one full-screen draw, using lists of lights per cell. bin
 * comes first in a frame: it picks the lights, sorts them into cells on the CPU and uploads three
 * buffer textures. run then draws with those buffers and adds the result to the light buffer. Both
 * use the same tiles object, so the cell layout sent as uniforms is that of the last bin, which
 * must have used this frame's camera and size.
 */
#include "graphics/renderer/pass/CTiledLightPass.h"

#include "debug/CLogger.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/pass/shadow/AShadowPass.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

enum ERead { kDepth, kNormalSpecular };
enum EWrite { kLight };

SPassDeclaration declare() {
    SPassDeclaration pass;
    pass.name = "tiled lights";
    pass.sites = {LOG_SITE("CTiledLightPass::run"), LOG_SITE("CTiledLightPass::init")};
    pass.programs = {{"data/shader/deferred/tiled_light_pass.ini", "tiled light pass"}};
    pass.reads = {"depth", "normalSpecular"};
    pass.writes = {"light"};
    return pass;
}

// Units after the geometry buffer's two textures.
constexpr GLuint kLightDataUnit = 2;
// begin gives units 0 and 1 to depth and normals, so a third input there would collide with the
// light data on unit 2.
constexpr GLuint kTileRangesUnit = 3;
constexpr GLuint kEntriesUnit = 4;

SPassState tiledLightState() {
    SPassState state;
    state.blendMode = EBlendMode::Additive;
    return state;
}

const SPassState kState = tiledLightState();

template <typename T>
void uploadVector(CBufferTexture& buffer, const std::vector<T>& values) {
    buffer.upload(values.data(), values.size() * sizeof(T));
}

} // namespace

CTiledLightPass::CTiledLightPass() : AFramePass(declare()) {}

bool CTiledLightPass::isOn(const SRenderSettings&) const {
    return shading;
}

bool CTiledLightPass::initResources(IResourceManager*) {
    lightData = std::make_unique<CBufferTexture>(GL_RGBA32F);
    tileRanges = std::make_unique<CBufferTexture>(GL_RG32UI);
    entries = std::make_unique<CBufferTexture>(GL_R32UI);
    if (!lightData->isValid() || !tileRanges->isValid() || !entries->isValid()) {
        LOG_ERROR_AT(initSite(), "Failed to create the light buffers of the tiled light pass.");
        return false;
    }
    // An entry takes one texel of the R32UI buffer, so the texel limit is also the limit on
    // entries.
    tiles.setMaxEntries(CBufferTexture::maxTexels());
    return true;
}

void CTiledLightPass::selectLights(const SFrameContext& frame, const AShadowPass& shadows, bool withShadow,
                                   std::vector<SFramePointLight>& selected) {
    selected.clear();
    const auto& lights = frame.scene.getPointLights();
    for (std::size_t number = 0; number < lights.size(); ++number) {
        // The index must be the one in the scene's list, which the shadow pass uses. With lights 0
        // and 2 shadowed out of four, withShadow false selects 1 and 3, which then sit at 0 and 1
        // in selected.
        if (shadows.isShadowed(number) == withShadow) {
            selected.push_back(lights[number]);
        }
    }
}

void CTiledLightPass::upload() {
    // A frame without lights to bin (the showcase's lights all have shadows) need not send the same empty ranges again.
    const std::size_t ranges = tiles.getTileRanges().size();
    const bool empty = tiles.getBinnedLights() == 0;
    // An empty frame with 1000 ranges uploads and remembers 1000, and the next such frame skips
    // the upload. A resize to 1200 ranges uploads again. A frame with lights stores 0, so the
    // first empty frame after it clears out the old ranges.
    if (!empty || emptyRangesUploaded != ranges) {
        uploadVector(*lightData, tiles.getLightData());
        uploadVector(*tileRanges, tiles.getTileRanges());
        uploadVector(*entries, tiles.getEntries());
        emptyRangesUploaded = empty ? ranges : 0;
    }
    // Logs on a change, not on each frame: 12 dropped entries warn once, stay silent while the
    // number remains 12, and warn again if it returns after a frame with 0.
    if (tiles.getDroppedEntries() != reportedDropped) {
        reportedDropped = tiles.getDroppedEntries();
        if (reportedDropped > 0) {
            LOG_WARNING_AT(site(),
                           "Too many lights in view: %zu cell list entries left out (at most %u lights per cell).",
                           reportedDropped, CLightTiles::kMaxLightsPerCell);
        }
    }
}

void CTiledLightPass::setCellUniforms(CShaderProgram& program, const SFrameContext& frame, const CLightTiles& tiles) {
    // glm indexes by column first, so [i][2] walks along the z row. With an identity view the
    // negated row is (0, 0, -1, 0), and the point (0, 0, -5) gives a depth of 5.
    const glm::mat4& view = frame.camera.view;
    program.setUniform(sc::kTileSize, static_cast<GLint>(CLightTiles::kTileSize));
    program.setUniform(sc::kTileColumns, static_cast<GLint>(tiles.getColumns()));
    program.setUniform(sc::kTileRows, static_cast<GLint>(tiles.getRows()));
    program.setUniform(sc::kDepthSlices, static_cast<GLint>(CLightTiles::kDepthSlices));
    program.setUniform(sc::kSliceNear, CLightTiles::kSliceNear);
    program.setUniform(sc::kSliceScale, CLightTiles::sliceScale());
    // Minus the view's z row: distances in front of the camera come out positive.
    program.setUniform(sc::kViewDepthRow, -glm::vec4(view[0][2], view[1][2], view[2][2], view[3][2]));
}

void CTiledLightPass::bin(const SFrameContext& frame, const AShadowPass& shadows) {
    // Sends the commands queued so far to the GPU, which can work on them while the CPU bins the
    // lights.
    glFlush();
    selectLights(frame, shadows, false, unshadowed);
    tiles.build(unshadowed, frame.camera.view, frame.camera.projection, frame.width, frame.height);
    upload();
}

bool CTiledLightPass::run(const SFrameContext& frame) {
    CPassProgram& quad = program(0);
    // With no binned lights the draw would add nothing, so the light buffer is left untouched and
    // the program is not even looked up.
    if (tiles.getBinnedLights() == 0 || !quad.find(frame.resources)) {
        return false;
    }
    CShaderProgram& program = quad.begin(
        frame, kState, io().target(kLight),
        {{sc::kDepthTexture, &io().read(kDepth)}, {sc::kNormalSpecularTexture, &io().read(kNormalSpecular)}});
    // These follow begin, which has made the program current for the sampler uniforms below.
    lightData->setActive(kLightDataUnit);
    tileRanges->setActive(kTileRangesUnit);
    entries->setActive(kEntriesUnit);
    program.setUniform(sc::kLightData, static_cast<GLint>(kLightDataUnit));
    program.setUniform(sc::kTileLights, static_cast<GLint>(kTileRangesUnit));
    program.setUniform(sc::kLightIndices, static_cast<GLint>(kEntriesUnit));
    setCellUniforms(program, frame, tiles);
    program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
    quad.drawMesh();
    quad.reportGLError();
    return true;
}
