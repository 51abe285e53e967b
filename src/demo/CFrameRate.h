#pragma once

// Frames per second, counted over windows of one second of frame time.
class CFrameRate {
public:
    static constexpr double kWindow = 1.0;

    // Runs down the counting window by the last frame's time; a window that ran out hands its count on.
    void advance(double dt);
    void countFrame() { ++frameCounter; }
    // The frames counted in the last completed window.
    unsigned int getFps() const { return fps; }

private:
    double windowRemaining = kWindow;
    unsigned int frameCounter = 0;
    unsigned int fps = 0;
};
