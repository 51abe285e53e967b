// Shared vertex stage of every per-object pass: world placement from translation, rotation and scale.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoord;

uniform mat4 view;
uniform mat4 projection;
uniform mat4 model;
uniform mat4 rotation;
uniform mat4 scale;

out vec3 worldPosition;
out vec3 worldNormal;
out vec2 fragmentTexCoord;

void placeVertex() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    // The inverse transpose of rotation times scale is rotation times the inverse scale.
    vec3 inverseScale = 1.0 / vec3(scale[0][0], scale[1][1], scale[2][2]);
    worldNormal = mat3(rotation) * (normal * inverseScale);
    fragmentTexCoord = texCoord;
    gl_Position = projection * view * world;
}
