#pragma once

#include <cstdint>
#include <vector>

// Keeps a condition that holds frame after frame (an object that cannot be drawn, a missing program) from
// logging a line every frame: a condition is reported when it appears, and again only after a frame without it.
// A condition is one reason (a message text) given in one place (a function name) about one subject (an object
// index, or 0 when there is only one). Reason and place are compared by text.
class CRepeatedLogFilter {
public:
    // Starts the next frame; conditions not seen during the frame that ends count as gone.
    void nextFrame();
    // Records the condition for this frame; true when it is new, that is when the caller should log it.
    bool isNew(const char* place, const char* reason, std::int64_t subject = 0);

private:
    struct SCondition {
        const char* place;
        const char* reason;
        std::int64_t subject;
    };
    static bool contains(const std::vector<SCondition>& conditions, const SCondition& wanted);

    // Both keep their storage from frame to frame, so a steady frame does not allocate.
    std::vector<SCondition> previousFrame;
    std::vector<SCondition> currentFrame;
};
