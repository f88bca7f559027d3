#include <algorithm>
#include <optional>

#include "tools/levelcheck/Geometry.h"
#include "tools/levelcheck/LevelCheck.h"

namespace boltworks::check
{

using platform::Vec3;

std::vector<std::string> GeometryProblems(const LevelFile& level)
{
    std::vector<std::string> problems;
    auto report = [&](const std::string& s) { problems.push_back(level.Name + ": " + s); };

    // Pieces may touch but not overlap: a part that starts to fall inside another is thrown about.
    for (std::size_t a = 0; a < level.Parts.size(); ++a)
    {
        for (std::size_t b = a + 1; b < level.Parts.size(); ++b)
            if (Overlap(PieceObb(level.Parts[a], 0.001f), PieceObb(level.Parts[b], 0.001f)))
                report("parts " + level.Parts[a].Name + " and " + level.Parts[b].Name + " overlap");
        for (const RailData& rail : level.Rails)
            if (Overlap(PieceObb(level.Parts[a], 0.001f), PieceObb(rail, 0.001f)))
                report("part " + level.Parts[a].Name + " and rail " + rail.Name + " overlap");
    }

    for (std::size_t i = 0; i < level.Bolts.size(); ++i)
    {
        const BoltData& bolt = level.Bolts[i];
        const Vec3 f = ForwardOf(bolt);
        std::vector<const PartData*> holders;
        for (const PartData& part : level.Parts)
            if (std::find(part.Bolts.begin(), part.Bolts.end(), bolt.Name) != part.Bolts.end())
                holders.push_back(&part);

        // Seated: the face of a part that holds it lies 0.004 to 0.021 behind the bolt.
        std::optional<float> depth;
        for (float d = 0.0f; d <= 0.05f && !depth; d += 0.0005f)
            for (const PartData* part : holders)
                if (Inside(*part, bolt.Position - f * d)) depth = d;
        if (!depth || *depth < 0.004f || *depth > 0.0215f)
            report("bolt " + bolt.Name + " is not seated 0.005 to 0.02 in front of a part that lists it");

        // The stack must run free of every piece, and its own way out must not cross its own part.
        const Obb stack = TapObb(bolt);
        for (const PartData& part : level.Parts)
            if (Overlap(stack, PieceObb(part, 0.001f)))
                report("the screws of bolt " + bolt.Name + " run into part " + part.Name);
        for (const RailData& rail : level.Rails)
            if (Overlap(stack, PieceObb(rail, 0.001f)))
                report("the screws of bolt " + bolt.Name + " run into rail " + rail.Name);
        for (std::size_t o = i + 1; o < level.Bolts.size(); ++o)
            if (Overlap(stack, TapObb(level.Bolts[o])))
                report("the screws of bolts " + bolt.Name + " and " + level.Bolts[o].Name + " touch");
        for (const PartData* part : holders)
            if (Overlap(ProbeObb(bolt), PieceObb(*part)))
                report("bolt " + bolt.Name + " points into its own part " + part->Name);
    }

    // A part that drops straight down must fall clear, or come to rest out of every bolt's way:
    // a part lying in front of a bolt would hold it back for good.
    for (const PartData& part : level.Parts)
    {
        const Obb start = PieceObb(part, 0.001f);
        auto lowered = [&](float drop)
        {
            Obb o = start;
            o.centre.y -= drop;
            return o;
        };
        auto hitsAnother = [&](const Obb& o)
        {
            return std::any_of(level.Parts.begin(), level.Parts.end(),
                               [&](const PartData& other)
                               { return &other != &part && Overlap(o, PieceObb(other, 0.001f)); });
        };
        float drop = 0.0f;
        while (drop < 3.0f && !hitsAnother(lowered(drop + 0.005f)))
            drop += 0.005f;
        if (drop >= 3.0f) continue;
        for (const BoltData& bolt : level.Bolts)
            if (std::find(part.Bolts.begin(), part.Bolts.end(), bolt.Name) == part.Bolts.end() &&
                Overlap(ProbeObb(bolt), lowered(drop)))
                report("part " + part.Name + " falling straight down comes to rest in the way of bolt " +
                       bolt.Name);
    }

    // Bolts of one part far enough apart to tap each one.
    for (const PartData& part : level.Parts)
        for (std::size_t a = 0; a < part.Bolts.size(); ++a)
            for (std::size_t b = a + 1; b < part.Bolts.size(); ++b)
                if (glm::distance(FindBolt(level, part.Bolts[a])->Position,
                                  FindBolt(level, part.Bolts[b])->Position) < 0.08f)
                    report("bolts " + part.Bolts[a] + " and " + part.Bolts[b] + " of " + part.Name +
                           " are closer than 0.08");
    return problems;
}

} // namespace boltworks::check
