#pragma once

class CShaderProgram;
struct SRenderSettings;

// The distances that decide how blurred a pixel is, for the fog pass (which hands the amount on in its alpha) and
// the depth-of-field composition.
void setFocusDistances(CShaderProgram& program, const SRenderSettings& settings);
