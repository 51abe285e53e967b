/*
 * Fills the geometry buffer that the lighting and illumination passes read by name. Each frame
 * clears both colour textures and the depth, then draws the objects that pass admission and view
 * culling with one shared program. The camera is set once, before the loop, because that program
 * serves them all.
 */
#include "graphics/renderer/pass/CGeometryPass.h"

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

namespace {

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "geometry";
    pass.sites = sites;
    // The null mesh file makes find look up the program alone; the scene's objects bring their own
    // geometry.
    pass.programs = {{"data/shader/deferred/geometry_pass.ini", "geometry pass", nullptr}};
    pass.creates = {{"GBuffer",
                     {{"diffuseGlow", GL_RGBA}, {"normalSpecular", GL_RGBA16F}},
                     {"depth", CGeometryPass::kDepthFormat}}};
    pass.writes = {"diffuseGlow"};
    return pass;
}

SPassState geometryState() {
    SPassState state;
    state.depthTest = true;
    return state;
}

const SPassState kState = geometryState();

} // namespace

CGeometryPass::CGeometryPass(const SPassSites& sites, CObjectAdmission& admission)
    : AFramePass(declare(sites)), admission(admission), admissionPolicy{sites.run, false, true} {}

bool CGeometryPass::run(const SFrameContext& frame) {
    io().target(0).bind();
    CRenderState::apply(kState);
    // The two attachments need different clear values, which a single glClear colour cannot give.
    // Clearing comes before the program lookup, so a frame without the program leaves an empty
    // buffer rather than the last frame's objects.
    const GLfloat diffuseGlowClear[] = {0.0f, 0.0f, 0.0f, 0.0f};
    const GLfloat normalSpecularClear[] = {0.5f, 0.5f, 1.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, diffuseGlowClear);
    glClearBufferfv(GL_COLOR, 1, normalSpecularClear);
    glClear(GL_DEPTH_BUFFER_BIT);

    CPassProgram& objects = program(0);
    if (!objects.find(frame.resources)) {
        return false;
    }
    CShaderProgram& shader = objects.getProgram();
    shader.setUniform(ShaderConstants::kView, frame.camera.view);
    shader.setUniform(ShaderConstants::kProjection, frame.camera.projection);
    drawer.beginPass();
    culling.begin(frame);
    for (const SFrameObject& object : frame.scene.getObjects()) {
        // Admission is asked first, so a refused object never reaches the view test.
        if (admission.admit(object, admissionPolicy) && culling.isInView(object)) {
            drawer.draw(object.caster, shader, frame.resources);
        }
    }
    reportGLError();
    return true;
}
