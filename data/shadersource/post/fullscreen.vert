#version 410 core

// Full-screen passes draw the screen quad as it is: its positions are already in clip space.
// Fragment stages address their inputs through gl_FragCoord, so the quad's texture coordinates are not needed.

layout(location = 0) in vec3 position;

void main() {
    gl_Position = vec4(position.xy, 0.0, 1.0);
}
