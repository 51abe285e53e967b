#pragma once

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/CTexture.h"
#include "graphics/resource/CMesh.h"
#include "graphics/resource/CShaderProgram.h"
#include "graphics/resource/TShaderObject.h"

#include <cstdint>
#include <memory>

// The bare cost of the work every deferred frame must do, measured on the same context as the frames: clearing a
// shadow target and covering it with one triangle, and one window-sized pass that reads one texture and writes
// one. Times are wall-clock milliseconds between two glFinish calls, as the frame times are, the median of the
// repetitions.
class CFloorPasses {
public:
    CFloorPasses() = default;
    CFloorPasses(const CFloorPasses&) = delete;
    CFloorPasses& operator=(const CFloorPasses&) = delete;

    // Needs a current context; false when a program or a target cannot be made.
    bool init(std::uint32_t width, std::uint32_t height);

    // One directional light: clear each cascade of its depth map and fill it with one triangle.
    double directionalShadowMilliseconds(int repetitions);
    // One point light: clear colour and depth of each of the six 1024² faces and fill each with one triangle.
    double shadowCubeMilliseconds(int repetitions);
    // One full-screen pass: one texture read and one write per pixel.
    double fullScreenPassMilliseconds(int repetitions);
    // The same into the window, whose four samples per pixel make it dearer: the floor of the display pass.
    double windowCopyMilliseconds(int repetitions);
    // One full-screen read of what lighting reads of the geometry buffer (depth, normal and specular), written to a
    // light-buffer target.
    double gBufferReadMilliseconds(int repetitions);
    // One point light evaluated over the whole screen with the renderer's lighting function: a full-screen pass
    // that evaluates 64 lights in reach of every pixel, divided by 64.
    double fullScreenLightMilliseconds(int repetitions);

private:
    struct SProgram {
        CVertexShader vertex;
        CFragmentShader fragment;
        std::unique_ptr<CShaderProgram> program;
    };

    static bool build(SProgram& program, const char* fragmentSource);
    // The same after expanding the renderer's shader includes.
    static bool buildWithIncludes(SProgram& program, const char* fragmentSource);
    bool initGeometryBuffer(std::uint32_t width, std::uint32_t height);
    void readGeometryBuffer(SProgram& program);
    template <typename Work>
    static double timeRepeated(int repetitions, Work&& work);
    void drawTriangle() const;
    void directionalShadow();
    void shadowCube();
    void copyInto(const CFrameBuffer& frameBuffer);

    SProgram depthOnly;
    SProgram distance;
    SProgram copy;
    SProgram gBufferRead;
    SProgram lights;
    std::unique_ptr<CMesh> triangle;
    std::shared_ptr<CTexture> shadowMap;
    std::shared_ptr<CTexture> cubeDepth;
    std::shared_ptr<CTexture> cube;
    std::shared_ptr<CTexture> source;
    std::shared_ptr<CTexture> target;
    std::shared_ptr<CTexture> depth;
    std::shared_ptr<CTexture> normalSpecular;
    std::shared_ptr<CTexture> light;
    CFrameBuffer shadowMapBuffer;
    CFrameBuffer cubeBuffer;
    CFrameBuffer targetBuffer;
    CFrameBuffer gBuffer;
    CFrameBuffer lightBuffer;
    CFrameBuffer windowBuffer = CFrameBuffer::windowFrameBuffer();
};
