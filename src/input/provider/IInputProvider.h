#pragma once

#include "input/provider/IInputListener.h"

// Delivers input events to listeners and answers key polls.
class IInputProvider {
public:
    virtual ~IInputProvider() = default;

    virtual void addInputListener(IInputListener* listener) = 0;
    virtual void removeInputListener(IInputListener* listener) = 0;
    virtual bool isKeyPressed(int key) = 0;
};
