#pragma once

// Routes the driver's own messages (KHR_debug, or GL_ARB_debug_output in debug contexts) into the log, where the
// context offers them: they name the call and the reason, which glGetError cannot.
class CGLDebugOutput {
public:
    // Needs a current context. Returns false, changing nothing, when the context offers neither extension.
    static bool enable();
};
