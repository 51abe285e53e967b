#pragma once

#include <functional>

// A key polled once a frame that acts when pressed and, while held, again each time its cooldown has run out.
//
// The window enables sticky keys, so a key released since the last poll reads as pressed once more. Read on its
// own, that makes one press act twice when it was held at one poll and released before the next, and the next poll
// comes after the cooldown (a slow frame): the press acts, then its release. Reading the key a second time tells the
// two apart: a key still held reads as pressed again, a released one as released.
class CHotKey {
public:
    // Reads a key the way glfwGetKey does on a window with sticky keys.
    using KeyReader = std::function<int(int key)>;

    CHotKey(int key, double cooldown);

    // True when the key acts in this frame; restarts the cooldown then.
    bool poll(const KeyReader& readKey);
    void advance(double seconds);

private:
    int key;
    double cooldown;
    double remaining = 0.0;
    bool heldAtLastPoll = false;
};
