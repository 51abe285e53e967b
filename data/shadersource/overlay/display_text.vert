#version 410 core

// Glyph quads arrive in canvas units: 800 x 600, origin lower left, y up.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;

out vec2 glyphTexCoord;

// Stretching the canvas over clip space keeps the layout identical at every window size and keeps the
// counter-clockwise winding, so back-face culling left on by the renderer does not drop the quads.
const vec2 canvasHalfSize = vec2(400.0, 300.0);

void main() {
    glyphTexCoord = texCoord;
    gl_Position = vec4(position / canvasHalfSize - 1.0, 0.0, 1.0);
}
