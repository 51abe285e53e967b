#pragma once

// What renderers need of a window: its framebuffer size and its context.
class IWindow {
public:
    virtual ~IWindow() = default;

    virtual unsigned int getWidth() const = 0;
    virtual unsigned int getHeight() const = 0;
    virtual void makeContextCurrent() = 0;
};
