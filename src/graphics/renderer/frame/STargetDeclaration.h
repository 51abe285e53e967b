#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

// An image a target holds: the name its readers ask for, how it is stored and how it is sampled.
struct SImageDeclaration {
    const char* name;
    GLenum internalFormat;
    // Passes read most images texel for texel, at pixel centres, where nearest sampling gives what filtering would
    // for a quarter of a software rasteriser's work; an image read between its texels asks for GL_LINEAR.
    GLenum filter = GL_NEAREST;
    // The window's size is divided by this.
    std::uint32_t reduction = 1;
    // A single-channel image is shown grey rather than red.
    bool grey = false;
};

// A frame buffer that a pass makes and draws into, with its images: colours in attachment order, and a depth image
// or depth storage of its own.
struct STargetDeclaration {
    // Named in the log when the target is made ("GBuffer state: ...").
    const char* name;
    std::vector<SImageDeclaration> colors;
    // A depth image that passes may read; none when its name is null.
    SImageDeclaration depth{nullptr, GL_NONE};
    // Depth that only this target's drawing uses, never read (GL_NONE: none).
    GLenum depthStorage = GL_NONE;
    // Logged when an image cannot be made; null when the GL error check that follows tells enough.
    const char* failure = nullptr;
};
