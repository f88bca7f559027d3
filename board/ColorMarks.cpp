#include "board/ColorMarks.h"

#include "board/ScrewView.h"
#include "board/SlotBoxView.h"
#include "platform/scene/Node.h"

namespace boltworks
{
namespace
{
// The colour whose row holds `mesh`, or None (the locked box's grey is in no row).
ColorType ColorShown(const std::vector<ColorData>& table, const platform::MeshPtr& mesh)
{
    if (!mesh) return ColorType::None;
    for (const ColorData& row : table)
        if (row.Mesh == mesh) return row.Type;
    return ColorType::None;
}
} // namespace

void ColorMarks::AddScrew(ScrewView& screw, platform::MeshRenderer& mark)
{
    if (auto* look = screw.GetNode().GetComponent<platform::MeshRenderer>())
        pieces_.push_back({look, &mark, true});
}

void ColorMarks::AddBox(SlotBoxView& box, platform::MeshRenderer& mark)
{
    if (box.conteiner) pieces_.push_back({box.conteiner, &mark, false});
}

void ColorMarks::SetSymbols(bool on)
{
    symbols_ = on;
    Refresh();
}

platform::MeshPtr ColorMarks::MarkFor(const Marked& piece) const
{
    if (!symbols_ || !colors) return nullptr;
    // A concealed screw's symbol would give its colour away.
    if (piece.isScrew && level && level->UnknownColor &&
        piece.look->MainMaterial() == level->UnknownColor.get())
        return nullptr;
    const ColorType shown =
        ColorShown(piece.isScrew ? colors->screwColors : colors->containerColors, piece.look->mesh);
    const auto symbol = static_cast<std::size_t>(SymbolOf(shown));
    return piece.isScrew ? screwSymbols[symbol] : boxSymbols[symbol];
}

void ColorMarks::Refresh()
{
    for (const Marked& piece : pieces_)
    {
        platform::MeshPtr wanted = MarkFor(piece);
        platform::Node& node = piece.mark->GetNode();
        if (node.ActiveSelf() != (wanted != nullptr)) node.SetActive(wanted != nullptr);
        if (piece.mark->mesh != wanted) piece.mark->mesh = std::move(wanted);
    }
}

void ColorMarks::RemapReferences(const platform::CloneMap& map)
{
    for (Marked& piece : pieces_)
    {
        piece.look = map.Map(piece.look);
        piece.mark = map.Map(piece.mark);
    }
}

} // namespace boltworks
