#pragma once
// The shader bodies of the 3D scene pass (GLSL 3.30 core and GLSL ES 3.00
// alike; the version lines are put first when they are linked).

namespace platform::scene_shaders
{

/// Objects, drawn instanced: model and normal matrices per instance; lit at the corners. Put
/// before both bodies, one of these lines chooses where the shadow map is read: at each pixel
/// or at each corner; with neither, it is not read at all.
extern const char* const ShadowPerPixel;
extern const char* const ShadowPerCorner;
extern const char* const LitVertex;
extern const char* const LitFragment;
/// The key light's depth map: positions only, no colour.
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
/// The background: a vertical gradient with a faint pattern of dots, in place of a colour clear.
extern const char* const BackgroundVertex;
extern const char* const BackgroundFragment;

} // namespace platform::scene_shaders
