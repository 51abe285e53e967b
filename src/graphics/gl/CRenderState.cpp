/*
 * Compares each requested pass state with a copy of the last one applied and issues GL calls for
 * the differences. The copy is right only while GL state is changed through apply; after direct
 * changes forget must be called, which makes the next apply ignore the copy.
 */
#include "graphics/gl/CRenderState.h"

SPassState CRenderState::current;
bool CRenderState::known = false;

namespace {

void setEnabled(GLenum capability, bool enabled) {
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

} // namespace

void CRenderState::apply(const SPassState& state) {
    if (known && state == current) {
        return;
    }
    if (!known) {
        glFrontFace(GL_CCW);
        // Cube maps filter across their face edges instead of clamping at each face.
        glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    }
    applyDepth(state);
    applyCulling(state.cullMode);
    applyBlending(state.blendMode);
    applyClearValues(state);
    // Stored only after the helpers have run, since they compare against the previous state.
    current = state;
    known = true;
}

void CRenderState::forget() {
    known = false;
}

void CRenderState::applyDepth(const SPassState& state) {
    if (!known || state.depthTest != current.depthTest) {
        setEnabled(GL_DEPTH_TEST, state.depthTest);
    }
    // The depth mask also governs glClear: with depthWrite false, a depth clear has no effect.
    if (!known || state.depthWrite != current.depthWrite) {
        glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    }
    if (!known || state.depthFunction != current.depthFunction) {
        glDepthFunc(state.depthFunction);
    }
    if (!known || state.depthClamp != current.depthClamp) {
        setEnabled(GL_DEPTH_CLAMP, state.depthClamp);
    }
}

void CRenderState::applyCulling(ECullMode cullMode) {
    if (known && cullMode == current.cullMode) {
        return;
    }
    // The capability is switched only on entering or leaving None; going from Front to Back
    // changes just the face.
    if (!known || (cullMode == ECullMode::None) != (current.cullMode == ECullMode::None)) {
        setEnabled(GL_CULL_FACE, cullMode != ECullMode::None);
    }
    if (cullMode != ECullMode::None) {
        glCullFace(cullMode == ECullMode::Front ? GL_FRONT : GL_BACK);
    }
}

void CRenderState::applyBlending(EBlendMode blendMode) {
    if (known && blendMode == current.blendMode) {
        return;
    }
    // For None the old blend function stays set, which has no effect while blending is off; each
    // blending mode sets its own function when entered.
    setEnabled(GL_BLEND, blendMode != EBlendMode::None);
    if (blendMode == EBlendMode::Additive) {
        glBlendFunc(GL_ONE, GL_ONE);
    } else if (blendMode == EBlendMode::Alpha) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void CRenderState::applyClearValues(const SPassState& state) {
    if (!known || state.clearColor != current.clearColor) {
        glClearColor(state.clearColor.r, state.clearColor.g, state.clearColor.b, state.clearColor.a);
    }
    if (!known || state.clearDepth != current.clearDepth) {
        glClearDepth(state.clearDepth);
    }
}
