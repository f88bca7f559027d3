#pragma once
// The colour table: for each colour, the look of its screws, box bodies and
// box lids (one geometry, tinted per colour). Loaded once, shared by all scenes.

#include <vector>

#include "board/ColorType.h"
#include "platform/render/Mesh.h"

namespace boltworks
{

/// One row of a colour table.
struct ColorData
{
    ColorType Type = ColorType::None;
    platform::MeshPtr Mesh;
};

class ColorControllerSO
{
public:
    std::vector<ColorData> screwColors;
    std::vector<ColorData> containerColors;
    std::vector<ColorData> lidColors;

    /// Screw mesh of `colorType`, or the first row's when the table has none.
    platform::MeshPtr GetScrewMesh(ColorType colorType) const { return Lookup(screwColors, colorType); }
    /// Box body mesh of `colorType` (same fallback).
    platform::MeshPtr GetContainerMesh(ColorType colorType) const
    {
        return Lookup(containerColors, colorType);
    }
    /// Box lid mesh of `colorType` (same fallback).
    platform::MeshPtr GetLidMesh(ColorType colorType) const { return Lookup(lidColors, colorType); }

private:
    static platform::MeshPtr Lookup(const std::vector<ColorData>& table, ColorType colorType)
    {
        for (const ColorData& row : table)
            if (row.Type == colorType) return row.Mesh;
        return table.empty() ? nullptr : table.front().Mesh;
    }
};

} // namespace boltworks
