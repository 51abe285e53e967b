#version 410 core

// Box corners in canvas units: 800 x 600, origin lower left, y up.
layout(location = 0) in vec2 position;

// Same mapping as the text program, so boxes and text line up at every window size.
const vec2 canvasHalfSize = vec2(400.0, 300.0);

void main() {
    gl_Position = vec4(position / canvasHalfSize - 1.0, 0.0, 1.0);
}
