#pragma once

#include "graphics/gl/SPassState.h"

// Applies pass states to the one GL context, issuing GL calls only for what differs from the state applied
// before (as CShaderProgram::activate does for programs).
class CRenderState {
public:
    static void apply(const SPassState& state);
    // Makes the next apply set everything: for the start of a frame, after code that set GL state directly.
    static void forget();

private:
    static void applyDepth(const SPassState& state);
    static void applyCulling(ECullMode cullMode);
    static void applyBlending(EBlendMode blendMode);
    static void applyClearValues(const SPassState& state);

    static SPassState current;
    static bool known;
};
