#pragma once
// A material: a name, named colour properties ("_BaseColor" is the main one),
// how its surface takes the light (rough or polished, plastic or metal) and
// whether it is drawn see-through. Renderers share materials by pointer.

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace platform
{

class Material
{
public:
    static constexpr const char* BaseColor = "_BaseColor";

    explicit Material(std::string name, Vec4 baseColor = Vec4(1.0f), bool transparent = false);

    const std::string& Name() const { return name_; }
    /// The colour under `property`; opaque white when it was never set.
    Vec4 GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Vec4& color) { colors_[property] = color; }
    bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }

    bool IsTransparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }

    /// How rough the surface is, from 0 (mirror-polished: small, sharp highlights) to 1 (chalk:
    /// no highlight to speak of); values outside are clamped.
    float Roughness() const { return roughness_; }
    void SetRoughness(float roughness) { roughness_ = std::clamp(roughness, 0.0f, 1.0f); }
    /// How much of a metal it is, from 0 (plastic, paint: its colour is what it scatters, with a
    /// white sheen) to 1 (metal: its colour is what it mirrors); clamped like the roughness.
    float Metalness() const { return metalness_; }
    void SetMetalness(float metalness) { metalness_ = std::clamp(metalness, 0.0f, 1.0f); }

    /// Whether the mesh's own vertex colours tint this material (off for a concealing material).
    bool UsesVertexColors() const { return vertexColors_; }
    void SetUsesVertexColors(bool use) { vertexColors_ = use; }

    /// A separate copy that can be changed without touching this one.
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

private:
    std::string name_;
    std::map<std::string, Vec4> colors_;
    bool transparent_ = false;
    bool vertexColors_ = true;
    float roughness_ = 0.6f;
    float metalness_ = 0.0f;
};

using MaterialPtr = std::shared_ptr<Material>;

/// Parses "#RRGGBB" or "#RRGGBBAA" into a colour; false when the text is not such a colour.
bool ParseHexColor(const std::string& text, Vec4& out);

} // namespace platform
