#pragma once

// Told when the framebuffer of a window changes size.
class IGlfwWindowListener {
public:
    virtual void onResize(int width, int height) = 0;

protected:
    ~IGlfwWindowListener() = default;
};
