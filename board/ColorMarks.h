#pragma once
// The marks on the level's screws and boxes: in colour-blind mode, the symbol of the colour each screw
// and box shows. A mark follows the look it sits on (the screw's mesh, tint and material, the box body's
// mesh and tint), so recolouring and repainted boxes carry their mark with them without telling anyone, and a
// concealed screw shows none until it is uncovered; the mode itself is switched by the settings
// toggles.

#include <array>
#include <vector>

#include "board/ColorControllerSO.h"
#include "board/ColorSymbol.h"
#include "board/LevelState.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

namespace boltworks
{

class ScrewView;
class SlotBoxView;

class ColorMarks : public platform::ComponentOf<ColorMarks>
{
public:
    /// The look of each symbol (by ColorSymbol) on a screw's head and on a box's front.
    std::array<platform::MeshPtr, ColorSymbolNames.size()> screwSymbols;
    std::array<platform::MeshPtr, ColorSymbolNames.size()> boxSymbols;
    /// Which colour a screw's or box's look shows.
    const ColorControllerSO* colors = nullptr;
    /// The level's materials: a screw under UnknownColor is concealed and shows no symbol.
    const LevelState* level = nullptr;

    /// `mark` (a renderer on a child of the screw's node, at its head) shows the screw's symbol.
    void AddScrew(ScrewView& screw, platform::MeshRenderer& mark);
    /// `mark` (a renderer on a child of the box's node, at its front) shows the box's symbol.
    void AddBox(SlotBoxView& box, platform::MeshRenderer& mark);

    /// Colour-blind mode on or off; the marks follow at once.
    void SetSymbols(bool on);
    bool SymbolsOn() const { return symbols_; }

    /// Brings every mark in line with the look it sits on.
    void Refresh();
    void AfterFrame() override { Refresh(); }
    void RemapReferences(const platform::CloneMap& map) override;

private:
    struct Marked
    {
        /// The screw's renderer or the box's body.
        platform::MeshRenderer* look = nullptr;
        platform::MeshRenderer* mark = nullptr;
        bool isScrew = true;
    };
    platform::MeshPtr MarkFor(const Marked& piece) const;

    std::vector<Marked> pieces_;
    bool symbols_ = false;
    // Every mark hidden by the last pass with the mode off.
    bool allHidden_ = false;
};

} // namespace boltworks
