#include "CFloorPasses.h"

#include "graphics/renderer/core/CRenderState.h"
#include "graphics/renderer/pass/shadow/CShadowCubePass.h"
#include "graphics/renderer/pass/shadow/CShadowMapPass.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kShadowCubeSize = 1024;
constexpr unsigned kCubeFaceCount = 6;

const char* const kVertexSource = R"(#version 410 core
layout(location = 0) in vec3 position;
out vec2 screenCoord;
void main() {
    screenCoord = position.xy * 0.5 + 0.5;
    gl_Position = vec4(position.xy, 0.5, 1.0);
}
)";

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

SPassState depthTested() {
    SPassState state;
    state.depthTest = true;
    return state;
}

const SPassState kDepthTested = depthTested();
const SPassState kFullScreen{};

} // namespace

bool CFloorPasses::build(SProgram& program, const char* fragmentSource) {
    if (!program.vertex.init(kVertexSource) || !program.fragment.init(fragmentSource)) {
        return false;
    }
    program.program = std::make_unique<CShaderProgram>(&program.vertex, nullptr, nullptr, nullptr, &program.fragment);
    return program.program->isValid();
}

bool CFloorPasses::init(std::uint32_t width, std::uint32_t height) {
    if (!build(depthOnly, kDepthOnlySource) || !build(distance, kDistanceSource) || !build(copy, kCopySource)) {
        return false;
    }
    // One triangle that covers the whole target, so that no pixel is shaded twice along a diagonal.
    triangle = std::make_unique<CMesh>(std::vector<float>{-1.0f, -1.0f, 0.0f, 3.0f, -1.0f, 0.0f, -1.0f, 3.0f, 0.0f},
                                       std::vector<std::uint32_t>{0, 1, 2}, std::vector<float>{}, std::vector<float>{},
                                       EPrimitiveType::Triangle);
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
    shadowMapBuffer.attachLayer(shadowMap, 0, GL_DEPTH_ATTACHMENT);
    cubeBuffer.attach(cubeDepth, GL_DEPTH_ATTACHMENT);
    cubeBuffer.attachCubeFace(cube, 0, GL_COLOR_ATTACHMENT0);
    targetBuffer.attach(target, GL_COLOR_ATTACHMENT0);
    windowBuffer.resize(width, height);
    const bool complete = shadowMapBuffer.isComplete() && cubeBuffer.isComplete() && targetBuffer.isComplete();
    CFrameBuffer::unbind();
    return complete;
}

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

void CFloorPasses::drawTriangle() const {
    triangle->getVertexArray()->bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    triangle->getVertexArray()->unbind();
}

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
