/*
 * Measures what a few minimal OpenGL passes cost. init builds the programs, the triangle and the
 * targets, and has to succeed before anything is timed, because the passes use those objects
 * unchecked. Each timing method hands one pass to timeRepeated, which runs it between two glFinish
 * calls and returns the median. The passes share the triangle and set their own target, state and
 * program, so they can be timed in any order.
 */
#include "CFloorPasses.h"

#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/pass/shadow/CShadowCubePass.h"
#include "graphics/renderer/pass/shadow/CShadowMapPass.h"
#include "io/CShaderPreprocessor.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kShadowCubeSize = 1024;
constexpr unsigned kCubeFaceCount = 6;

// Only x and y of the mesh are used. The fixed z of 0.5 becomes a window depth of 0.75 with GL's
// default depth range, in front of a buffer cleared to 1.
const char* const kVertexSource = R"(#version 410 core
layout(location = 0) in vec3 position;
out vec2 screenCoord;
void main() {
    screenCoord = position.xy * 0.5 + 0.5;
    gl_Position = vec4(position.xy, 0.5, 1.0);
}
)";

// Has no output: depth is written without the fragment shader's help, and the shadow map's frame
// buffer has no colour attachment.
const char* const kDepthOnlySource = R"(#version 410 core
void main() {}
)";

const char* const kDistanceSource = R"(#version 410 core
layout(location = 0) out float distance;
void main() {
    distance = 1.0;
}
)";

const char* const kCopySource = R"(#version 410 core
in vec2 screenCoord;
uniform sampler2D scene_texture;
layout(location = 0) out vec4 color;
void main() {
    color = vec4(texture(scene_texture, screenCoord).rgb, 1.0);
}
)";

// Both reads go into the output, because a shader compiler may drop a read whose result is unused.
const char* const kGBufferReadSource = R"(#version 410 core
in vec2 screenCoord;
uniform sampler2D depth_texture;
uniform sampler2D normal_specular_texture;
layout(location = 0) out vec4 light;
void main() {
    light = vec4(texture(normal_specular_texture, screenCoord).rgb, texture(depth_texture, screenCoord).r);
}
)";

// Bound to the shader below, which repeats it as plain numbers: 64 in its loop and 128 in its
// array, two vec4 per light. All three have to change together.
constexpr int kFloorLights = 64;

// Every light reaches every pixel and is evaluated in full (no test skips one), with the lighting function of the
// renderer's light volumes and tiles.
const char* const kLightsSource = R"(#version 410 core
in vec2 screenCoord;
uniform mat4 inverse_view_projection;
uniform sampler2D depth_texture;
uniform sampler2D normal_specular_texture;
uniform vec4 lights[128];
layout(location = 0) out vec4 light;
#include "deferred_gbuffer.glsl"
#include "point_light.glsl"
void main() {
    float depth = texture(depth_texture, screenCoord).r;
    SSurface surface = readSurface(screenCoord, depth, texture(normal_specular_texture, screenCoord));
    vec4 sum = vec4(0.0);
    for (int index = 0; index < 64; ++index) {
        SPointLight pointLight = SPointLight(lights[index * 2].xyz, lights[index * 2].w, lights[index * 2 + 1].rgb,
                                             lights[index * 2 + 1].a);
        vec3 toLight;
        float distanceToLight;
        float normalDotLight = pointLightCosine(surface, pointLight, toLight, distanceToLight);
        sum += pointLightRadiance(surface, pointLight, toLight, distanceToLight, normalDotLight, 1.0);
    }
    light = sum;
}
)";

// OpenGL writes no depth while the depth test is off, so the shadow passes need it even though
// they draw a single triangle.
SPassState depthTested() {
    SPassState state;
    state.depthTest = true;
    return state;
}

const SPassState kDepthTested = depthTested();
const SPassState kFullScreen{};

} // namespace

// Links only when both shaders compiled; after a failed compile the program pointer stays as it
// was, null on first use.
bool CFloorPasses::build(SProgram& program, const char* fragmentSource) {
    if (!program.vertex.init(kVertexSource) || !program.fragment.init(fragmentSource)) {
        return false;
    }
    program.program = std::make_unique<CShaderProgram>(&program.vertex, nullptr, nullptr, nullptr, &program.fragment);
    return program.program->isValid();
}

// The include path is relative to the working directory. A failed expansion ends here, before
// anything is compiled.
bool CFloorPasses::buildWithIncludes(SProgram& program, const char* fragmentSource) {
    std::string expanded;
    return CShaderPreprocessor("data/shadersource/include/").preprocess(fragmentSource, expanded) &&
           build(program, expanded.c_str());
}

// A geometry buffer of a surface facing the camera half-way into the depth range, lit from above.
bool CFloorPasses::initGeometryBuffer(std::uint32_t width, std::uint32_t height) {
    depth = std::make_shared<CTexture>();
    normalSpecular = std::make_shared<CTexture>();
    light = std::make_shared<CTexture>();
    if (!depth->init(width, height, GL_DEPTH_COMPONENT24) || !normalSpecular->init(width, height, GL_RGBA16F) ||
        !light->init(width, height, GL_RGBA16F)) {
        return false;
    }
    // Nearest sampling returns stored values unblended. The light texture gets no setting because
    // these passes only write to it.
    depth->applySampling(STextureSampling{GL_NEAREST});
    normalSpecular->applySampling(STextureSampling{GL_NEAREST});
    gBuffer.attach(depth, GL_DEPTH_ATTACHMENT);
    gBuffer.attach(normalSpecular, GL_COLOR_ATTACHMENT0);
    lightBuffer.attach(light, GL_COLOR_ATTACHMENT0);
    if (!gBuffer.isComplete() || !lightBuffer.isComplete()) {
        return false;
    }
    // The surface comes from this clear alone. No pass draws into this buffer later, so the values
    // hold for every read. The clear needs the buffer bound and the clear values applied first.
    gBuffer.bind();
    SPassState clear;
    clear.clearColor = glm::vec4(0.5f, 0.5f, 1.0f, 0.5f);
    clear.clearDepth = 0.5f;
    CRenderState::apply(clear);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

// Stops at the first failure and leaves the rest unmade, so the object must not be used for timing
// after false.
bool CFloorPasses::init(std::uint32_t width, std::uint32_t height) {
    if (!build(depthOnly, kDepthOnlySource) || !build(distance, kDistanceSource) || !build(copy, kCopySource) ||
        !build(gBufferRead, kGBufferReadSource) || !buildWithIncludes(lights, kLightsSource) ||
        !initGeometryBuffer(width, height)) {
        return false;
    }
    // One triangle that covers the whole target, so that no pixel is shaded twice along a diagonal.
    triangle = std::make_unique<CMesh>(std::vector<float>{-1.0f, -1.0f, 0.0f, 3.0f, -1.0f, 0.0f, -1.0f, 3.0f, 0.0f},
                                       std::vector<std::uint32_t>{0, 1, 2}, std::vector<float>{}, std::vector<float>{},
                                       EPrimitiveType::Triangle);
    // The shadow map's size, layers and format and the cube's format come from the renderer's own
    // passes, so the measured cost follows a change there. The cube's size is the constant above.
    shadowMap = std::make_shared<CTexture>();
    cubeDepth = std::make_shared<CTexture>();
    cube = std::make_shared<CTexture>();
    source = std::make_shared<CTexture>();
    target = std::make_shared<CTexture>();
    if (!shadowMap->initArray(CShadowMapPass::kSize, CShadowMapPass::kLayers, CShadowMapPass::kFormat) ||
        !cubeDepth->init(kShadowCubeSize, kShadowCubeSize, GL_DEPTH_COMPONENT24) ||
        !cube->initCubeMap(kShadowCubeSize, CShadowCubePass::kFormat) || !source->init(width, height, GL_RGB) ||
        !target->init(width, height, GL_RGB)) {
        return false;
    }
    source->applySampling(STextureSampling{});
    // Layer 0 and face 0 are attached here so that completeness can be checked; the passes attach
    // the layer or face they draw to.
    shadowMapBuffer.attachLayer(shadowMap, 0, GL_DEPTH_ATTACHMENT);
    cubeBuffer.attach(cubeDepth, GL_DEPTH_ATTACHMENT);
    cubeBuffer.attachCubeFace(cube, 0, GL_COLOR_ATTACHMENT0);
    targetBuffer.attach(target, GL_COLOR_ATTACHMENT0);
    // The window's buffer has no textures of ours, so it gets only a size and is left out of the
    // check below.
    windowBuffer.resize(width, height);
    const bool complete = shadowMapBuffer.isComplete() && cubeBuffer.isComplete() && targetBuffer.isComplete();
    CFrameBuffer::unbind();
    return complete;
}

// The first glFinish keeps earlier GPU work out of the sample, the second waits for the work
// itself. At least one repetition is required, since the median is read from the samples. An even
// number yields the upper of the two middle samples: of 4, the third smallest.
template <typename Work>
double CFloorPasses::timeRepeated(int repetitions, Work&& work) {
    // The renderers state all they need at the start of a frame; these passes state theirs here.
    CRenderState::forget();
    std::vector<double> milliseconds;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        glFinish();
        const double start = glfwGetTime();
        work();
        glFinish();
        milliseconds.push_back((glfwGetTime() - start) * 1000.0);
    }
    CRenderState::forget();
    // The middle repetition: one slowed down by another process on the machine does not move it.
    std::nth_element(milliseconds.begin(), milliseconds.begin() + milliseconds.size() / 2, milliseconds.end());
    return milliseconds[milliseconds.size() / 2];
}

// The caller has to set frame buffer, state and program first. The vertices are drawn in order,
// without the mesh's indices.
void CFloorPasses::drawTriangle() const {
    triangle->getVertexArray()->bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    triangle->getVertexArray()->unbind();
}

// One frame buffer serves all layers by changing its attachment. Without the clear, the triangle
// would meet its own depth from the previous repetition and fail a less-than test.
void CFloorPasses::directionalShadow() {
    CRenderState::apply(kDepthTested);
    depthOnly.program->activate();
    for (unsigned layer = 0; layer < CShadowMapPass::kLayers; ++layer) {
        shadowMapBuffer.attachLayer(shadowMap, layer, GL_DEPTH_ATTACHMENT);
        shadowMapBuffer.bind();
        glClear(GL_DEPTH_BUFFER_BIT);
        drawTriangle();
    }
}

// All six faces share one depth texture, so depth has to be cleared for each face: under a
// less-than test the triangle would otherwise be rejected from the second face on, having the same
// depth as on the first.
void CFloorPasses::shadowCube() {
    CRenderState::apply(kDepthTested);
    distance.program->activate();
    for (unsigned face = 0; face < kCubeFaceCount; ++face) {
        cubeBuffer.attachCubeFace(cube, face, GL_COLOR_ATTACHMENT0);
        cubeBuffer.bind();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawTriangle();
    }
}

// Both copy timings use this, so they differ only in the target. The source's contents do not
// matter, only the cost of reading them.
void CFloorPasses::copyInto(const CFrameBuffer& frameBuffer) {
    frameBuffer.bind();
    CRenderState::apply(kFullScreen);
    copy.program->activate();
    source->setActive(0);
    copy.program->setUniform("scene_texture", 0);
    drawTriangle();
}

double CFloorPasses::directionalShadowMilliseconds(int repetitions) {
    return timeRepeated(repetitions, [this] { directionalShadow(); });
}

double CFloorPasses::shadowCubeMilliseconds(int repetitions) {
    return timeRepeated(repetitions, [this] { shadowCube(); });
}

double CFloorPasses::fullScreenPassMilliseconds(int repetitions) {
    return timeRepeated(repetitions, [this] { copyInto(targetBuffer); });
}

double CFloorPasses::windowCopyMilliseconds(int repetitions) {
    return timeRepeated(repetitions, [this] { copyInto(windowBuffer); });
}

// Serves both programs that read the geometry buffer, so each has to declare these two sampler
// names. The result goes to a separate buffer, as a texture must not be read while it is being
// drawn to.
void CFloorPasses::readGeometryBuffer(SProgram& program) {
    lightBuffer.bind();
    CRenderState::apply(kFullScreen);
    program.program->activate();
    depth->setActive(0);
    normalSpecular->setActive(1);
    program.program->setUniform("depth_texture", 0);
    program.program->setUniform("normal_specular_texture", 1);
    drawTriangle();
}

double CFloorPasses::gBufferReadMilliseconds(int repetitions) {
    return timeRepeated(repetitions, [this] { readGeometryBuffer(gBufferRead); });
}

// The uniforms are set once, before the clock starts, and stay with the program, so the samples
// contain no upload. The program has to be active first because glUniform4fv writes to the active
// one.
double CFloorPasses::fullScreenLightMilliseconds(int repetitions) {
    CShaderProgram& program = *lights.program;
    program.activate();
    // With the identity, a pixel's world position equals its normalized device coordinates.
    program.setUniform("inverse_view_projection", glm::mat4(1.0f));
    std::vector<glm::vec4> values;
    // Each light fills two vec4 in the order the shader reads them: position and radius, then
    // colour and intensity. The lights lie on a unit circle, so the farthest screen corner is
    // about 2.5 away, well within the reach of 100.
    for (int index = 0; index < kFloorLights; ++index) {
        // Around the surface's points (-1..1 in x and y at depth 0), with a reach beyond all of them.
        const float angle = static_cast<float>(index) * 0.7f;
        values.emplace_back(std::cos(angle), std::sin(angle), 0.5f, 100.0f);
        values.emplace_back(0.5f + 0.5f * std::cos(angle), 0.6f, 0.4f, 1.0f);
    }
    glUniform4fv(program.getUniformLocation("lights"), static_cast<GLsizei>(values.size()), &values[0].x);
    // The share of one light, which includes a 64th of the pass's fixed cost: 6.4 ms for the pass
    // gives 0.1 ms.
    return timeRepeated(repetitions, [this] { readGeometryBuffer(lights); }) / kFloorLights;
}
