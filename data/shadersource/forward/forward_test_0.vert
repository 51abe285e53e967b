#version 410 core

layout(location = 0) in vec3 in_position;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec2 in_tex_coord;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec3 world_position;
out vec3 world_normal;
out vec2 tex_coord;

void main() {
    vec4 world = model * vec4(in_position, 1.0);
    world_position = world.xyz;
    // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale.
    world_normal = transpose(inverse(mat3(model))) * in_normal;
    tex_coord = in_tex_coord;
    gl_Position = projection * view * world;
}
