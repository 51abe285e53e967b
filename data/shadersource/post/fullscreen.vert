#version 410 core

// Full-screen passes draw the screen quad as it is: its positions are already in clip space. The screen
// position is handed on as a texture coordinate rather than taken from gl_FragCoord in the fragment stage,
// because llvmpipe reports gl_FragCoord upside down in the window's frame buffer after a clear.

layout(location = 0) in vec3 position;

out vec2 screenCoord;

void main() {
    screenCoord = position.xy * 0.5 + 0.5;
    gl_Position = vec4(position.xy, 0.0, 1.0);
}
