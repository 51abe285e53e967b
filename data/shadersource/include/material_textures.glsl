// The five material textures, bound by the renderers to units 0 to 4. Specular, glow and alpha maps are
// single-channel images and arrive in the red channel. A material without one of them gets a default:
// flat normal, no specular, no glow, fully opaque.
uniform sampler2D diffuse_texture;
uniform sampler2D normal_texture;
uniform sampler2D specular_texture;
uniform sampler2D glow_texture;
uniform sampler2D alpha_texture;

// Alpha maps cut shapes out of a surface; there is no blending, so coverage below one half is a hole.
void discardTransparent(vec2 tex_coord) {
    if (texture(alpha_texture, tex_coord).r < 0.5) {
        discard;
    }
}
