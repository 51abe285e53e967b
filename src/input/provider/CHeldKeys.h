#pragma once

#include <GLFW/glfw3.h>

#include <bitset>
#include <vector>

class IInputProvider;

// The keys held in one frame, as a provider answered when they were polled. Only the keys asked for are polled:
// with sticky keys a poll consumes a press that was released since the last one. A key left out of the last poll
// (one of another mode's keys, such as the playback keys during manual flight) may hold such a press from long ago;
// a poll that takes it in again reads it twice, so that only a key held now counts.
class CHeldKeys {
public:
    void poll(IInputProvider& provider, const std::vector<int>& keys);
    // False for a key that was not polled or is outside GLFW's key codes.
    bool isHeld(int key) const;

private:
    std::bitset<GLFW_KEY_LAST + 1> held;
    std::bitset<GLFW_KEY_LAST + 1> polled;
};
