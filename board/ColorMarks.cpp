#include "board/ColorMarks.h"

#include "board/ScrewView.h"
#include "board/SlotBoxView.h"
#include "platform/scene/Node.h"

namespace boltworks
{

void ColorMarks::AddScrew(ScrewView& screw, platform::MeshRenderer& mark)
{
    if (auto* look = screw.GetNode().GetComponent<platform::MeshRenderer>())
        pieces_.push_back({look, &mark, true});
    allHidden_ = false;
}

void ColorMarks::AddBox(SlotBoxView& box, platform::MeshRenderer& mark)
{
    if (box.conteiner) pieces_.push_back({box.conteiner, &mark, false});
    allHidden_ = false;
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
        piece.isScrew ? colors->ScrewColorShown(*piece.look) : colors->ContainerColorShown(*piece.look);
    const auto symbol = static_cast<std::size_t>(SymbolOf(shown));
    return piece.isScrew ? screwSymbols[symbol] : boxSymbols[symbol];
}

void ColorMarks::Refresh()
{
    // With the mode off a pass hides every mark, and only this shows one: later frames have
    // nothing to do (an idle frame then costs nothing per screw).
    if (!symbols_ && allHidden_) return;
    for (const Marked& piece : pieces_)
    {
        platform::MeshPtr wanted = MarkFor(piece);
        platform::Node& node = piece.mark->GetNode();
        if (node.ActiveSelf() != (wanted != nullptr)) node.SetActive(wanted != nullptr);
        if (piece.mark->mesh != wanted) piece.mark->mesh = std::move(wanted);
    }
    allHidden_ = !symbols_;
}

void ColorMarks::RemapReferences(const platform::CloneMap& map)
{
    for (Marked& piece : pieces_)
    {
        piece.look = map.Map(piece.look);
        piece.mark = map.Map(piece.mark);
    }
    allHidden_ = false;
}

} // namespace boltworks
