/*
 * Gives the C++ side one spelling for each GLSL uniform and sampler name, so that a renamed
 * uniform is changed here and in the shaders, not in every pass. The passes hand these constants
 * to setUniform or pair them with the textures they bind. Being inline constexpr, they can be
 * included in many source files without duplicate definitions.
 */
#pragma once

// Uniform and sampler names shared by the renderers and the GLSL sources of the data tree.
// Every value is set by name, so a shader must declare its uniforms under exactly these names;
// a name a program lacks is ignored by GL. Some names are set by no renderer and stay free for shader authors.
namespace ShaderConstants {

inline constexpr const char* kScreenWidth = "screen_width";
inline constexpr const char* kScreenHeight = "screen_height";
inline constexpr const char* kCameraPosition = "camera_position";
// The directional light pass sets this to the negated third row of the view matrix, the axis its
// cascades are split along.
inline constexpr const char* kCameraDirection = "camera_direction";
inline constexpr const char* kViewDistance = "view_distance";
inline constexpr const char* kCameraZNear = "camera_z_near";
inline constexpr const char* kCameraZFar = "camera_z_far";
inline constexpr const char* kFocusNear = "focus_near";
inline constexpr const char* kFocusFar = "focus_far";
inline constexpr const char* kBlurNear = "blur_near";
inline constexpr const char* kBlurFar = "blur_far";
inline constexpr const char* kBlurStrength = "blur_strength";
inline constexpr const char* kSourceRegion = "source_region";
inline constexpr const char* kBlurRegion = "blur_region";
inline constexpr const char* kFogType = "fog_type";
inline constexpr const char* kView = "view";
inline constexpr const char* kInverseView = "inverse_view";
inline constexpr const char* kProjection = "projection";
inline constexpr const char* kInverseProjection = "inverse_projection";
inline constexpr const char* kViewProjection = "view_projection";
// Undoes projection and view in one step, taking a clip-space point back to world space; the
// result must still be divided by its w.
inline constexpr const char* kInverseViewProjection = "inverse_view_projection";
// The directional light pass sets this as an array with one matrix for each cascade, each taking a
// world position to shadow-map coordinates and depth.
inline constexpr const char* kShadowViewProjectionBias = "shadow_view_projection_bias";
inline constexpr const char* kRotation = "rotation";
inline constexpr const char* kTranslation = "translation";
inline constexpr const char* kScale = "scale";
inline constexpr const char* kModel = "model";
inline constexpr const char* kModelViewProjection = "model_view_projection";
inline constexpr const char* kLightPosition = "light_position";
inline constexpr const char* kLightPositionScreen = "light_position_screen";
inline constexpr const char* kLightDirection = "light_direction";
inline constexpr const char* kLightRadius = "light_radius";
// The directional light pass sends intensity and colour as separate uniforms, not multiplied
// together.
inline constexpr const char* kLightIntensity = "light_intensity";
inline constexpr const char* kLightColor = "light_color";
inline constexpr const char* kDiffuseTexture = "diffuse_texture";
inline constexpr const char* kNormalTexture = "normal_texture";
inline constexpr const char* kSpecularTexture = "specular_texture";
inline constexpr const char* kGlowTexture = "glow_texture";
inline constexpr const char* kAlphaTexture = "alpha_texture";
inline constexpr const char* kDepthTexture = "depth_texture";
// The ambient occlusion and directional light passes bind the image named normalSpecular here,
// next to the depth image.
inline constexpr const char* kNormalSpecularTexture = "normal_specular_texture";
inline constexpr const char* kDiffuseGlowTexture = "diffuse_glow_texture";
inline constexpr const char* kLightTexture = "light_texture";
inline constexpr const char* kShadowMap = "shadow_map";
inline constexpr const char* kShadowCube = "shadow_cube";
// Whether the light's shadow target holds its shadow; a light without one samples no shadow.
inline constexpr const char* kLightCastsShadow = "light_casts_shadow";
// This and the next three are four-component vectors in the directional light pass, indexed by
// cascade: component 1 belongs to the second cascade. A component without a cascade stays 0.
inline constexpr const char* kCascadeSplitFar = "cascade_split_far";
inline constexpr const char* kCascadeBlendStart = "cascade_blend_start";
inline constexpr const char* kCascadeTexelSize = "cascade_texel_size";
inline constexpr const char* kCascadeDepthRange = "cascade_depth_range";
// Sent as the integer 0 or 1, which GL also accepts for a bool uniform.
inline constexpr const char* kShowCascades = "show_cascades";
// The tiled light pass's buffer textures: the lights, each tile's range of entries, the entries (light indices).
inline constexpr const char* kLightData = "light_data";
inline constexpr const char* kTileLights = "tile_lights";
inline constexpr const char* kShadowedTileLights = "shadowed_tile_lights";
inline constexpr const char* kLightIndices = "light_indices";
inline constexpr const char* kTileSize = "tile_size";
inline constexpr const char* kTileColumns = "tile_columns";
inline constexpr const char* kTileRows = "tile_rows";
inline constexpr const char* kDepthSlices = "depth_slices";
inline constexpr const char* kSliceNear = "slice_near";
inline constexpr const char* kSliceScale = "slice_scale";
inline constexpr const char* kViewDepthRow = "view_depth_row";
// Not necessarily a picture of the scene: the ambient occlusion blur binds the raw occlusion image
// under this name.
inline constexpr const char* kSceneTexture = "scene_texture";
inline constexpr const char* kBlurTexture = "blur_texture";
inline constexpr const char* kBlurAmountTexture = "blur_amount_texture";
inline constexpr const char* kGodrayTexture = "godray_texture";
inline constexpr const char* kExposure = "exposure";
// Set only when the ambient light pass draws with its program; its fallback puts the same colour
// into the clear colour instead.
inline constexpr const char* kAmbientLight = "ambient_light";
// The ambient light pass binds the blurred occlusion image here, not the raw one.
inline constexpr const char* kOcclusionTexture = "occlusion_texture";
inline constexpr const char* kBloomTexture = "bloom_texture";
inline constexpr const char* kBloomStrength = "bloom_strength";
inline constexpr const char* kBloomThreshold = "bloom_threshold";
inline constexpr const char* kBlurStep = "blur_step";
inline constexpr const char* kTexture0 = "texture0";
inline constexpr const char* kTexture1 = "texture1";
inline constexpr const char* kTexture2 = "texture2";
inline constexpr const char* kTexture3 = "texture3";
inline constexpr const char* kTexture4 = "texture4";

} // namespace ShaderConstants
