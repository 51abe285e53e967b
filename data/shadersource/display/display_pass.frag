#version 410 core

// Copies an image to the bound target unchanged.

uniform float screen_width;
uniform float screen_height;
uniform sampler2D scene_texture;

layout(location = 0) out vec4 color;

void main() {
    color = vec4(texture(scene_texture, gl_FragCoord.xy / vec2(screen_width, screen_height)).rgb, 1.0);
}
