#pragma once

#include "camera/StaticCamera.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/IWindow.h"
#include "resource/core/CResourceManager.h"
#include "scene/CScene.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace deferred_testing {

// A window of a chosen size that draws into the test context's default frame buffer (256 x 256).
class TestWindow : public IWindow {
public:
    unsigned int getWidth() const override { return width; }
    unsigned int getHeight() const override { return height; }
    void makeContextCurrent() override { testing_support::ensureGLContext(); }

    unsigned int width = 128;
    unsigned int height = 128;
};

struct Pixel {
    int r;
    int g;
    int b;
    int luminance() const { return (r * 2126 + g * 7152 + b * 722) / 10000; }
};

// The filmic curve of the programs: linear up to 0.25, then a shoulder towards 1.
inline float filmicCurve(float x) {
    const float shoulderStart = 0.25f;
    const float above = x - shoulderStart;
    return x <= shoulderStart ? x : shoulderStart + above / (1.0f + above / (1.0f - shoulderStart));
}

// The 8-bit colour the screen shows for linear light: the filmic curve on the brightest channel after exposure,
// the colour scaled alike, then the sRGB transfer function.
inline Pixel displayed(const glm::vec3& radiance, float exposure = 1.0f) {
    const glm::vec3 exposed = radiance * exposure;
    const float peak = std::max(exposed.r, std::max(exposed.g, exposed.b));
    const auto encode = [&](float channel) {
        const float toneMapped = peak > 0.0f ? channel * exposure * filmicCurve(peak) / peak : 0.0f;
        const float encoded =
            toneMapped <= 0.0031308f ? 12.92f * toneMapped : 1.055f * std::pow(toneMapped, 1.0f / 2.4f) - 0.055f;
        return static_cast<int>(std::lround(encoded * 255.0f));
    };
    return Pixel{encode(radiance.r), encode(radiance.g), encode(radiance.b)};
}

// Renderer, resource managers, scene and camera over a temporary copy of the renderer's data files.
// Every camera setting that changes the image is off by default so that tests switch on only what they test.
class DeferredRendererTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        copyRendererData();
        graphicsResourceManager = std::make_unique<CGraphicsResourceManager>();
        resourceManager.addResourceListener(graphicsResourceManager.get());
        lookFromAbove();
    }

    void copyRendererData() {
        directory.copyFromSource("data/shader");
        directory.copyFromSource("data/shadersource");
        directory.copyFromSource("data/mesh/sphere.obj");
        directory.copyFromSource("data/mesh/screen_quad.obj");
    }

    bool createRenderer() {
        renderer.reset(CDeferredRenderer::create(&resourceManager));
        return renderer != nullptr;
    }

    // Top-down view of the ground plane y = 0; +x to the right of the image, -z to the top.
    void lookFromAbove(float height = 20.0f) {
        setCamera(glm::vec3(0.0f, height, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    }

    void setCamera(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
        const SRenderSettings settings = camera ? camera->getRenderSettings() : plainSettings();
        // The application's clip planes, which the fog program assumes.
        camera = std::make_unique<StaticCamera>(glm::lookAt(eye, target, up),
                                                glm::perspective(glm::radians(60.0f), 1.0f, 0.01f, 1000.0f), eye);
        camera->getRenderSettings() = settings;
    }

    static SRenderSettings plainSettings() {
        SRenderSettings settings;
        settings.fxaa = false;
        settings.depthOfField = false;
        settings.fogType = EFogType::None;
        settings.ambientOcclusion = false;
        settings.bloom = false;
        return settings;
    }

    SRenderSettings& settings() { return camera->getRenderSettings(); }

    ResourceId whiteMaterial() {
        const ResourceId image = resourceManager.createImage({255, 255, 255}, 1, 1, EColorFormat::RGB);
        return resourceManager.createMaterial(image, -1, -1, -1, -1, -1);
    }

    // A single-channel 1 x 1 image, as specular, glow and alpha maps are.
    ResourceId maskImage(std::uint8_t value) { return resourceManager.createImage({value}, 1, 1, EColorFormat::R); }

    // An axis-aligned unit box from -0.5 to 0.5, outward-facing counter-clockwise triangles with normals.
    ResourceId boxMesh() {
        std::vector<float> positions;
        std::vector<float> normals;
        std::vector<float> texCoords;
        const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {1.0f, -1.0f}) {
                const glm::vec3 normal = axes[axis] * sign;
                const glm::vec3 u = axes[(axis + 1) % 3] * sign;
                const glm::vec3 v = glm::cross(normal, u);
                const glm::vec3 corners[4] = {0.5f * (normal - u - v), 0.5f * (normal + u - v), 0.5f * (normal + u + v),
                                              0.5f * (normal - u + v)};
                for (int index : {0, 1, 2, 0, 2, 3}) {
                    positions.insert(positions.end(), {corners[index].x, corners[index].y, corners[index].z});
                    normals.insert(normals.end(), {normal.x, normal.y, normal.z});
                    texCoords.insert(texCoords.end(),
                                     {index == 1 || index == 2 ? 1.0f : 0.0f, index >= 2 ? 1.0f : 0.0f});
                }
            }
        }
        return resourceManager.createMesh(positions, {}, normals, texCoords, EPrimitiveType::Triangle);
    }

    // A flat ground: a box squashed to a slab whose top face lies at y = 0.
    std::int64_t addGround(ResourceId material, float size = 60.0f) {
        return scene.addSceneObject(boxMesh(), material, glm::vec3(0.0f, -0.05f, 0.0f), glm::vec3(0.0f),
                                    glm::vec3(size, 0.1f, size));
    }

    // A white ground and a white box of the given size with its centre at the given point.
    void addWhiteBoxOnWhiteGround(const glm::vec3& centre, const glm::vec3& size) {
        const ResourceId white = whiteMaterial();
        addGround(white);
        scene.addSceneObject(boxMesh(), white, centre, glm::vec3(0.0f), size);
    }

    void drawFrame() { renderer->draw(scene, *camera, window, *graphicsResourceManager); }

    // Window pixel of the default frame buffer, origin at the bottom left.
    Pixel readPixel(int x, int y) const {
        std::uint8_t rgba[4] = {0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return Pixel{rgba[0], rgba[1], rgba[2]};
    }

    std::vector<Pixel> readRow(int y) const {
        std::vector<std::uint8_t> rgba(window.width * 4);
        glReadPixels(0, y, static_cast<GLsizei>(window.width), 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<Pixel> row;
        for (unsigned int x = 0; x < window.width; ++x) {
            row.push_back(Pixel{rgba[x * 4], rgba[x * 4 + 1], rgba[x * 4 + 2]});
        }
        return row;
    }

    // Window pixel showing a world point through the current camera.
    Pixel readWorld(const glm::vec3& point) const { return readWorld(point, *camera); }

    Pixel readWorld(const glm::vec3& point, const ICamera& seenBy) const {
        const glm::vec4 clip = seenBy.getProjection() * seenBy.getView() * glm::vec4(point, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(window.width));
        const int y = static_cast<int>((ndc.y * 0.5f + 0.5f) * static_cast<float>(window.height));
        return readPixel(x, y);
    }

    // Value a program received, read back from GL; the program is found through the resource manager's cache.
    float uniformFloat(const char* programFile, const char* name) {
        CShaderProgram* program = graphicsResourceManager->getShaderProgram(resourceManager.loadShader(programFile));
        GLfloat value = -1.0f;
        glGetUniformfv(program->getId(), program->getUniformLocation(name), &value);
        return value;
    }

    int uniformInt(const char* programFile, const char* name) {
        CShaderProgram* program = graphicsResourceManager->getShaderProgram(resourceManager.loadShader(programFile));
        GLint value = -1;
        glGetUniformiv(program->getId(), program->getUniformLocation(name), &value);
        return value;
    }

    int countLogLines(const std::string& level, const std::string& function, const std::string& message) const {
        int count = 0;
        for (const testing_support::LogEntry& entry : log.entries()) {
            count += entry.level == level && entry.function == function && entry.message == message ? 1 : 0;
        }
        return count;
    }

    testing_support::LogCapture log;
    testing_support::ScopedTempDir directory;
    CResourceManager resourceManager;
    // Made in SetUp, once the GL context exists; unregisters itself when destroyed.
    std::unique_ptr<CGraphicsResourceManager> graphicsResourceManager;
    std::unique_ptr<CDeferredRenderer> renderer;
    CScene scene;
    std::unique_ptr<StaticCamera> camera;
    TestWindow window;
};

enum class ERendererKind { Deferred, Forward };

inline const char* nameOf(ERendererKind kind) {
    return kind == ERendererKind::Deferred ? "deferred renderer" : "forward renderer";
}

// Both renderers over one set of resources, as the application holds them.
class BothRenderersTest : public DeferredRendererTest {
protected:
    void SetUp() override {
        DeferredRendererTest::SetUp();
        ASSERT_TRUE(createRenderer());
        forward.reset(CForwardRenderer::create(&resourceManager));
        ASSERT_NE(forward, nullptr);
    }

    using DeferredRendererTest::drawFrame;

    void drawFrame(ERendererKind kind, ICamera& seenBy) {
        IRenderer& chosen = kind == ERendererKind::Deferred ? static_cast<IRenderer&>(*renderer) : *forward;
        chosen.draw(scene, seenBy, window, *graphicsResourceManager);
    }

    void drawFrame(ERendererKind kind) { drawFrame(kind, *camera); }

    std::unique_ptr<CForwardRenderer> forward;
};

} // namespace deferred_testing
