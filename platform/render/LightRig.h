#pragma once
// The lights of a 3D scene: a soft key light that casts the shadows, a fill
// light on the other side, and a sky and a ground that light every surface
// from above and below. Colours are written as they look (sRGB), intensities
// are linear: a white surface facing a light of intensity 1 shows white.

#include "platform/math/Math.h"

namespace platform
{

struct LightRig
{
    /// World-space direction towards the key light: from the upper left, in front of the scene.
    Vec3 keyDirection{-0.4f, 0.75f, -0.55f};
    Vec3 keyColor{1.0f, 0.97f, 0.92f};
    float keyIntensity = 0.72f;
    /// How far the key light stands from the middle of the scene, in the scene's radii: the
    /// nearer, the more its light turns across a flat face (the shadows keep its main direction).
    float keyDistance = 2.5f;
    /// How large the key light looks: light wraps that far (as a cosine) past the shadow line
    /// and its highlights widen, as a big soft light's do; 0 is a point of light.
    float keySoftness = 0.25f;
    /// Towards the fill light: low on the right, lifting the key's shadow side. It casts no shadow.
    Vec3 fillDirection{0.75f, 0.05f, -0.65f};
    Vec3 fillColor{0.86f, 0.91f, 1.0f};
    float fillIntensity = 0.18f;
    /// Light from the sky (surfaces facing up) and from the ground (facing down); metals mirror
    /// the same two, with a bright band at the horizon.
    Vec3 skyColor{0.93f, 0.96f, 1.0f};
    Vec3 groundColor{1.0f, 0.94f, 0.86f};
    float skyIntensity = 0.5f;
    float groundIntensity = 0.26f;
    /// What metals mirror, against the sky light (1: the same).
    float reflectionIntensity = 1.5f;

    /// The key light's shadows: a depth map from the light, filtered for a soft edge a texel wide.
    bool shadows = true;
    /// How much of the key light a shadow takes away: under 1, a toy's soft, light shadow.
    float shadowStrength = 0.75f;
    /// Texels across the shadow map (the whole scene in view fits in it).
    int shadowMapSize = 512;
};

} // namespace platform
