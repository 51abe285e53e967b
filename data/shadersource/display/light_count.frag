#version 410 core

// Display mode 6: per pixel, how many point lights were evaluated there (the lights of the pixel's tile and depth
// slice), as a heat map over a grey copy of the final image, with a legend of its colour steps along the bottom.

in vec2 screenCoord;

uniform sampler2D scene_texture;
uniform sampler2D depth_texture;
uniform usamplerBuffer tile_lights;
// The lights with a shadow, drawn by their volumes, binned into the same cells.
uniform usamplerBuffer shadowed_tile_lights;
uniform float screen_width;
uniform float screen_height;
uniform mat4 inverse_view_projection;

layout(location = 0) out vec4 color;

#include "deferred_gbuffer.glsl"
#include "light_cells.glsl"

// The legend's steps: 0, 1, 2, 4, ... 128 lights; a count between two steps takes the lower step's colour.
const int kSteps = 9;
const vec3 kStepColors[kSteps] = vec3[](vec3(0.05, 0.05, 0.2), vec3(0.1, 0.2, 0.9), vec3(0.0, 0.7, 0.9),
                                        vec3(0.1, 0.8, 0.3), vec3(0.7, 0.9, 0.1), vec3(1.0, 0.75, 0.0),
                                        vec3(1.0, 0.4, 0.0), vec3(0.9, 0.05, 0.1), vec3(1.0, 0.7, 1.0));

int stepOf(uint count) {
    if (count == 0u) {
        return 0;
    }
    return min(int(floor(log2(float(count)))) + 1, kSteps - 1);
}

// Digits 0-9 as 3x5 bitmaps, bit 14 at the top left.
const int kDigits[10] = int[](31599, 9362, 29671, 29391, 23497, 31183, 31215, 29257, 31727, 31695);

// Whether the pixel at cell (in digit pixels from the number's lower left) lights a pixel of the number.
bool numberCovers(int value, ivec2 cell) {
    int digits = value >= 100 ? 3 : (value >= 10 ? 2 : 1);
    int position = cell.x / 4;
    if (cell.x < 0 || cell.y < 0 || cell.y >= 5 || position >= digits || cell.x % 4 == 3) {
        return false;
    }
    int digit = (value / int(pow(10.0, float(digits - 1 - position)))) % 10;
    int bit = cell.y * 3 + (2 - cell.x % 4);
    return ((kDigits[digit] >> bit) & 1) == 1;
}

// The legend: one box per step with its lowest count written under it, in the lower left corner.
bool legend(ivec2 pixel, out vec3 legendColor) {
    const int kBox = 24;
    const int kScale = 2;
    ivec2 origin = ivec2(8, 8);
    ivec2 local = pixel - origin;
    if (local.x < 0 || local.y < 0 || local.x >= kSteps * kBox || local.y >= kBox + 14) {
        return false;
    }
    int box = local.x / kBox;
    legendColor = vec3(0.0);
    if (local.y >= 14) {
        legendColor = (local.x % kBox) < kBox - 3 ? kStepColors[box] : vec3(0.0);
        return true;
    }
    int value = box == 0 ? 0 : (1 << (box - 1));
    if (numberCovers(value, (local - ivec2(box * kBox + 1, 2)) / kScale)) {
        legendColor = vec3(1.0);
    }
    return true;
}

void main() {
    ivec2 pixel = ivec2(screenCoord * vec2(screen_width, screen_height));
    vec3 legendColor;
    if (legend(pixel, legendColor)) {
        color = vec4(legendColor, 1.0);
        return;
    }
    float depth = texture(depth_texture, screenCoord).r;
    // Nothing is lit where there is no surface.
    uint count = 0u;
    if (depth < 1.0) {
        int cell = lightCellOf(pixel, unprojectToWorld(screenCoord, depth));
        count = texelFetch(tile_lights, cell).g + texelFetch(shadowed_tile_lights, cell).g;
    }
    ivec2 tile = pixel / tile_size;
    float grey = dot(texture(scene_texture, screenCoord).rgb, vec3(0.2126, 0.7152, 0.0722));
    // Tile edges are drawn a little darker, so that single tiles can be told apart.
    ivec2 inTile = pixel - tile * tile_size;
    float edge = inTile.x == 0 || inTile.y == 0 ? 0.8 : 1.0;
    color = vec4(mix(vec3(grey), kStepColors[stepOf(count)], 0.7) * edge, 1.0);
}
