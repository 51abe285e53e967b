#pragma once

// The function name a renderer pass logs under, and its messages for a missing program or mesh.
struct SPassNames {
    const char* function;
    const char* programMessage;
    const char* meshMessage;
};
