// The level reader: any bytes as a level file.

#include <cstdint>
#include <set>
#include <string_view>

#include "data/LevelFile.h"
#include "fuzz/FuzzCheck.h"

namespace
{
void CheckVec(const platform::Vec3& v, std::string_view what)
{
    for (int i = 0; i < 3; ++i)
        fuzz::CheckFinite(v[i], what);
}

// The caller passes one set of names for parts and rails and goes on using it for bolts, so a name
// must be unique across the whole level and not just among pieces of its kind.
template <class Piece> void CheckPiece(const Piece& piece, std::set<std::string>& names)
{
    fuzz::Check(!piece.Name.empty(), "an accepted piece without a name");
    fuzz::Check(names.insert(piece.Name).second, "an accepted name used twice", piece.Name);
    CheckVec(piece.Size, "size");
    // Tests the stored value, not the text: 1e-60 is above zero as written but becomes 0 in a
    // float.
    for (int i = 0; i < 3; ++i)
        fuzz::Check(piece.Size[i] > 0.0f, "an accepted size that is not > 0 as stored", piece.Name);
    CheckVec(piece.Position, "position");
    CheckVec(piece.Rotation, "rotation");
}
} // namespace

// A refusal only has its message checked. An accepted level is walked in full, and any broken
// promise aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view source = "levels/fuzz.json";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::Result<boltworks::LevelFile> level = boltworks::ParseLevel(text, source);
    if (fuzz::Refused(level, source)) return 0;
    const boltworks::LevelFile& l = level.Value();
    fuzz::Check(!l.Name.empty(), "an accepted level without a name");
    fuzz::CheckFinite(l.Settings.MinZoom, "MinZoom");
    fuzz::CheckFinite(l.Settings.MaxZoom, "MaxZoom");
    std::set<std::string> names;
    for (const boltworks::PartData& part : l.Parts)
        CheckPiece(part, names);
    for (const boltworks::RailData& rail : l.Rails)
        CheckPiece(rail, names);
    for (const boltworks::BoltData& bolt : l.Bolts)
    {
        fuzz::Check(names.insert(bolt.Name).second, "an accepted name used twice", bolt.Name);
        CheckVec(bolt.Position, "bolt position");
        CheckVec(bolt.Rotation, "bolt rotation");
        fuzz::CheckFinite(bolt.OffsetZ, "offsetZ");
        fuzz::Check(bolt.Concealed.size() == bolt.Screws.size(), "concealed flags not one per screw",
                    bolt.Name);
        // The last screw is the outermost one. The test for an empty bolt comes first because
        // back() on an empty container is undefined.
        fuzz::Check(bolt.Concealed.empty() || !bolt.Concealed.back(), "an accepted concealed outermost screw",
                    bolt.Name);
    }
    if (l.Camera)
    {
        CheckVec(l.Camera->Position, "camera position");
        CheckVec(l.Camera->Rotation, "camera rotation");
    }
    // Warnings belong to accepted levels, so they need not begin with the source as refusals do,
    // but they may quote text from the input and must still be free of control characters.
    for (const std::string& warning : boltworks::LevelWarnings(l))
        fuzz::Check(!fuzz::HasControlCharacters(warning), "a warning that is not one clean line", warning);
    return 0;
}
