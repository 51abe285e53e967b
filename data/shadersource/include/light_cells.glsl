// The cell of the tiled light lists that a pixel's surface falls in: its screen tile, and the depth slice of its
// distance along the view (slice 0 up to slice_near, then slices growing geometrically, the last one open-ended).

uniform int tile_size;
uniform int tile_columns;
uniform int tile_rows;
uniform int depth_slices;
uniform float slice_near;
// Slices per unit of the logarithm of the distance.
uniform float slice_scale;
// The dot product with a world point (w = 1) gives its distance along the view.
uniform vec4 view_depth_row;

int lightCellOf(ivec2 pixel, vec3 worldPosition) {
    ivec2 tile = pixel / tile_size;
    float distance = dot(view_depth_row, vec4(worldPosition, 1.0));
    int slice = 0;
    if (distance > slice_near) {
        slice = min(1 + int(floor(log(distance / slice_near) * slice_scale)), depth_slices - 1);
    }
    return (slice * tile_rows + tile.y) * tile_columns + tile.x;
}
