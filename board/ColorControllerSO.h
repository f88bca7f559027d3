#pragma once
// The colour table: for each colour, the look of its screws, box bodies and
// box lids. Every colour of a kind shares one geometry, drawn in the colour's
// tint, so the table holds three meshes however many colours it has. Loaded
// once, shared by all scenes.

#include <vector>

#include "board/ColorType.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace boltworks
{

/// How a piece shows a colour: its geometry and the tint it is drawn in.
struct ColorLook
{
    platform::MeshPtr Mesh;
    platform::Vec4 Tint{1.0f};

    bool operator==(const ColorLook&) const = default;
    /// Gives `renderer` this look.
    void ShowOn(platform::MeshRenderer& renderer) const
    {
        renderer.mesh = Mesh;
        renderer.tint = Tint;
    }
    /// The look `renderer` shows.
    static ColorLook Of(const platform::MeshRenderer& renderer) { return {renderer.mesh, renderer.tint}; }
};

/// One row of a colour table.
struct ColorData
{
    ColorType Type = ColorType::None;
    ColorLook Look;
};

class ColorControllerSO
{
public:
    std::vector<ColorData> screwColors;
    std::vector<ColorData> containerColors;
    std::vector<ColorData> lidColors;

    /// Screw look of `colorType`, or the first row's when the table has none.
    ColorLook GetScrewLook(ColorType colorType) const { return Lookup(screwColors, colorType); }
    /// Box body look of `colorType` (same fallback).
    ColorLook GetContainerLook(ColorType colorType) const { return Lookup(containerColors, colorType); }
    /// Box lid look of `colorType` (same fallback).
    ColorLook GetLidLook(ColorType colorType) const { return Lookup(lidColors, colorType); }

    /// The colour whose screw or box body look `renderer` shows; None when it shows no row's
    /// (a locked box's grey).
    ColorType ScrewColorShown(const platform::MeshRenderer& renderer) const
    {
        return Shown(screwColors, renderer);
    }
    ColorType ContainerColorShown(const platform::MeshRenderer& renderer) const
    {
        return Shown(containerColors, renderer);
    }

private:
    static ColorLook Lookup(const std::vector<ColorData>& table, ColorType colorType)
    {
        for (const ColorData& row : table)
            if (row.Type == colorType) return row.Look;
        return table.empty() ? ColorLook{} : table.front().Look;
    }
    static ColorType Shown(const std::vector<ColorData>& table, const platform::MeshRenderer& renderer)
    {
        if (!renderer.mesh) return ColorType::None;
        const ColorLook look = ColorLook::Of(renderer);
        for (const ColorData& row : table)
            if (row.Look == look) return row.Type;
        return ColorType::None;
    }
};

} // namespace boltworks
