#version 410 core

// Composition of a finished image over the screen; kept loadable for the screen quad pass.

uniform float screen_width;
uniform float screen_height;
uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

void main() {
    color = texture(scene_texture, gl_FragCoord.xy / vec2(screen_width, screen_height));
}
