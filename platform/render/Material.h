#pragma once
// A material: a name, named colour properties ("_BaseColor" is the main one)
// and whether it is drawn see-through. Renderers share materials by pointer.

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
};

using MaterialPtr = std::shared_ptr<Material>;

/// Parses "#RRGGBB" or "#RRGGBBAA" into a colour; false when the text is not such a colour.
bool ParseHexColor(const std::string& text, Vec4& out);

} // namespace platform
