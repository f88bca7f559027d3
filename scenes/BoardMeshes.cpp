// The board's pieces as a player reads them: screws with a head and a thread, bolts, boxes as
// open trays with a lid, the padlock badge of a locked box and the wait row's tray.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/render/MeshShapes.h"
#include "scenes/Looks.h"

namespace boltworks::looks
{

using platform::MeshBuilder;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace
{
constexpr float Pi = 3.14159265358979f;

// Turns a solid made along z to stand along y (its +z end up).
const platform::Mat4 Upright{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};

platform::Mat4 At(const Vec3& position, const platform::Mat4& turn = platform::Mat4(1.0f))
{
    return glm::translate(platform::Mat4(1.0f), position) * turn;
}

// The shank's thread: a triangular ridge wound `turns` times round a core from `from` to `to`
// along z, pointed in towards `endRadius` at both ends. Rows of vertices follow the helix, so
// the crest and the root are exact; rows past either end are pressed flat onto it. With
// `flatFlanks` each band between two rows has vertices of its own, facing the way the band's
// middle does: two rows a turn (the crest and the root) then still shade as a thread, where
// shared vertices there would all face straight out.
void AddThread(MeshBuilder& builder, float from, float to, float core, float crest, float endRadius,
               int rowsPerTurn, int turnRows, int columns, bool flatFlanks = false)
{
    const float pitch = (to - from) * static_cast<float>(rowsPerTurn) / static_cast<float>(turnRows);
    const float taper = (crest - endRadius) / (pitch * 0.5f);
    const auto radius = [&](float angle, float z)
    {
        float phase = (z - from) / pitch - angle / (2.0f * Pi);
        phase -= std::floor(phase);
        const float ridge = core + (crest - core) * (1.0f - std::abs(2.0f * phase - 1.0f));
        return std::min({ridge, endRadius + taper * (z - from), endRadius + taper * (to - z)});
    };
    const auto point = [&](float angle, float z)
    {
        const float r = radius(angle, z);
        return Vec3(r * std::cos(angle), r * std::sin(angle), z);
    };
    // The surface's normal from its slopes: d(radius)/d(angle) and d(radius)/dz.
    const auto normal = [&](float angle, float z)
    {
        const float r = radius(angle, z);
        const float da = 1e-3f, dz = 1e-5f;
        const float byAngle = (radius(angle + da, z) - radius(angle - da, z)) / (2.0f * da);
        const float byZ = (radius(angle, z + dz) - radius(angle, z - dz)) / (2.0f * dz);
        const Vec3 out(std::cos(angle), std::sin(angle), 0.0f),
            round(-std::sin(angle), std::cos(angle), 0.0f);
        return out - round * (byAngle / std::max(r, 1e-6f)) - Vec3(0.0f, 0.0f, byZ);
    };
    const int first = -rowsPerTurn, last = turnRows + rowsPerTurn;
    const int rows = last - first + 1;
    const auto angleOf = [&](int column)
    { return 2.0f * Pi * static_cast<float>(column) / static_cast<float>(columns); };
    // Where row `row` (a fraction for a band's middle) of a column meets the helix.
    const auto zAt = [&](int column, float row)
    {
        return std::clamp(
            from + pitch * (row / static_cast<float>(rowsPerTurn) + angleOf(column) / (2.0f * Pi)), from, to);
    };
    // Shared vertices: one a row and column. Flat flanks: two a band (its lower and upper row).
    const int perColumn = flatFlanks ? 2 * (rows - 1) : rows;
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < columns; ++i)
    {
        const float angle = angleOf(i);
        if (!flatFlanks)
            for (int j = first; j <= last; ++j)
            {
                const float z = zAt(i, static_cast<float>(j));
                ids.push_back(builder.Vertex(point(angle, z), normal(angle, z)));
            }
        else
            for (int j = first; j < last; ++j)
            {
                const Vec3 facing = normal(angle, zAt(i, static_cast<float>(j) + 0.5f));
                for (const int k : {j, j + 1})
                    ids.push_back(builder.Vertex(point(angle, zAt(i, static_cast<float>(k))), facing));
            }
    }
    // Column `columns` is column 0 one turn on: rowsPerTurn rows further. `upper`: the band's
    // upper row, of band `row` (flat flanks).
    const auto id = [&](int column, int row, bool upper) -> std::optional<std::uint32_t>
    {
        if (column == columns)
        {
            column = 0;
            row += rowsPerTurn;
        }
        const int band = row - first;
        if (flatFlanks)
        {
            if (band < 0 || band >= rows - 1) return std::nullopt;
            return ids[static_cast<std::size_t>(column * perColumn + band * 2 + (upper ? 1 : 0))];
        }
        if (upper) ++row;
        if (row < first || row > last) return std::nullopt;
        return ids[static_cast<std::size_t>(column * perColumn + row - first)];
    };
    for (int i = 0; i < columns; ++i)
        for (int j = first; j < last; ++j)
        {
            const auto a = id(i, j, false), b = id(i + 1, j, false), c = id(i + 1, j, true),
                       d = id(i, j, true);
            if (a && b && c && d) builder.Quad(*a, *b, *c, *d);
        }
    // Both ends are flat discs of the end radius; with flat flanks (a coarse screw) only the
    // tip's: the other end lies inside the head.
    for (const float z : {from, to})
    {
        if (flatFlanks && z == to) continue;
        const Vec3 facing(0.0f, 0.0f, z == from ? -1.0f : 1.0f);
        const std::uint32_t middle = builder.Vertex(Vec3(0.0f, 0.0f, z), facing);
        std::vector<std::uint32_t> rim;
        for (int i = 0; i < columns; ++i)
        {
            const float angle = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(columns);
            rim.push_back(
                builder.Vertex(Vec3(endRadius * std::cos(angle), endRadius * std::sin(angle), z), facing));
        }
        for (int i = 0; i < columns; ++i)
            builder.Triangle(middle, rim[static_cast<std::size_t>(i)],
                             rim[static_cast<std::size_t>((i + 1) % columns)]);
    }
}

// The whole screw at full detail, or (`coarse`) for a screw a few pixels across: the same head,
// and the thread in `columns` columns with its crest and root alone, shaded flank by flank.
platform::MeshPtr ScrewMesh(bool coarse, int columns = 6)
{
    MeshBuilder builder;
    const float top = ScrewHeight * 0.5f;
    const float headBottom = top - ScrewHeadHeight;
    const float chamfer = ScrewHeadHeight * 0.25f;
    const float cap = ScrewRadius * 0.8f;
    // The hex head; its cap stays flat for a symbol.
    const Vec2 slope = glm::normalize(Vec2(chamfer, ScrewRadius - cap));
    platform::RevolveFaceted(builder,
                             {{0.0f, headBottom, {0, -1}},
                              {ScrewRadius, headBottom, {0, -1}},
                              {ScrewRadius, top - chamfer, {1, 0}},
                              {cap, top, slope},
                              {0.0f, top, {0, 1}}},
                             6);
    // The shank starts inside the head and runs past the screw's length: three and a half turns.
    const float from = -top - ScrewShankBeyond, to = headBottom + ScrewHeadHeight * 0.4f;
    if (coarse)
        AddThread(builder, from, to, 0.0115f, 0.0145f, 0.0092f, 2, 7, columns, true);
    else
        AddThread(builder, from, to, 0.0115f, 0.0145f, 0.0092f, 4, 14, 8);
    return builder.Build("screw");
}

// How finely the trays, lids and badges are made: in full, or for a piece that spans a phone's
// few hundred pixels at most (where the finer steps of a rounding fall within a pixel).
struct Fineness
{
    int rounding;   // steps to each rounded quarter of a box's edges
    int around;     // steps round a hole's collar and floor
    int collar;     // steps round the collar's section
    int lipCorner;  // steps round each corner of a lip or skirt
    int lipSection; // steps round a lip's or skirt's section
    bool upperOnly; // a hole as the surfaces above the tray's top alone
};
constexpr Fineness FullDetail{4, 16, 6, 4, 8, false};
constexpr Fineness CoarseDetail{2, 10, 4, 2, 4, true};

// A hole a slot's screw stands in, on a surface whose top is at y = 0: a low collar round a dark
// floor.
platform::MeshPtr MakeHole(const Fineness& fine)
{
    const Vec4 collarShade(0.86f, 0.86f, 0.86f, 1.0f);
    const Vec4 floorShade(0.3f, 0.3f, 0.32f, 1.0f);
    MeshBuilder builder;
    if (!fine.upperOnly)
    {
        builder.Append(
            *Tinted(*platform::MakeRingMesh({0.023f, 0.023f, 0.003f}, 0.0075f, fine.around, fine.collar),
                    collarShade, ""),
            Upright);
        builder.Append(
            *Tinted(*platform::MakeRoundedCylinderMesh({0.016f, 0.016f, 0.0012f}, 0.0f, fine.around),
                    floorShade, ""),
            At(Vec3(0.0f, 0.0002f, 0.0f), Upright));
        return builder.Build("hole");
    }
    // The lower half of the collar, the floor's underside and its rim lie inside the tray: the
    // collar's upper half alone shows (the same section, from its outside over the top to its
    // inside), and the floor's top, reaching under the collar to the middle of its section.
    const float centre = 0.0095f, halfWidth = 0.002f, halfHeight = 0.0015f;
    std::vector<platform::ProfilePoint> arc;
    const int steps = std::max(fine.collar / 2, 1);
    for (int k = 0; k <= steps; ++k)
    {
        const float t = Pi * static_cast<float>(k) / static_cast<float>(steps);
        arc.push_back({centre + halfWidth * std::cos(t), halfHeight * std::sin(t),
                       glm::normalize(Vec2(std::cos(t) / halfWidth, std::sin(t) / halfHeight))});
    }
    MeshBuilder collar;
    platform::Revolve(collar, arc, fine.around, 360.0f, collarShade);
    builder.Append(*collar.Build(""), Upright);
    const float top = 0.0008f, radius = centre;
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const std::uint32_t middle = builder.Vertex({0.0f, top, 0.0f}, up, floorShade);
    std::vector<std::uint32_t> rim;
    for (int i = 0; i < fine.around; ++i)
    {
        const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(fine.around);
        rim.push_back(builder.Vertex({radius * std::cos(a), top, radius * std::sin(a)}, up, floorShade));
    }
    for (std::size_t i = 0; i < rim.size(); ++i)
        builder.Triangle(middle, rim[i], rim[(i + 1) % rim.size()]);
    return builder.Build("hole");
}

// `full` with `coarse` drawn in its place up to `pixels` across on the screen.
platform::MeshPtr WithCoarser(const platform::MeshPtr& full, platform::MeshPtr coarse, float pixels)
{
    auto mesh = std::make_shared<platform::Mesh>(*full);
    mesh->coarser.push_back({pixels, std::move(coarse)});
    return mesh;
}

platform::MeshPtr MakeBoxBody(const Fineness& fine)
{
    MeshBuilder builder;
    const Vec3 half = BoxBodySize * 0.5f;
    builder.Append(*platform::MakeRoundedBoxMesh(BoxBodySize, 0.008f, fine.rounding));
    // The tray's lip round the top.
    const float lip = 0.004f;
    builder.Append(*platform::MakeFrameMesh({half.x - 0.006f, half.z - 0.006f}, 0.006f, lip, lip,
                                            fine.lipCorner, fine.lipSection),
                   At({0.0f, half.y, 0.0f}));
    const platform::MeshPtr hole = MakeHole(fine);
    for (int s = -1; s <= 1; ++s)
        builder.Append(*hole, At({static_cast<float>(s) * BoxSlotSpacing, half.y, 0.0f}));
    MeshBuilder scaled;
    scaled.Append(*builder.Build(""), glm::scale(platform::Mat4(1.0f), Vec3(1.0f / BoxRestScale)));
    return scaled.Build("box");
}

platform::MeshPtr MakeLid(const Fineness& fine)
{
    MeshBuilder builder;
    builder.Append(*platform::MakeRoundedBoxMesh(LidSize, 0.005f, fine.rounding));
    // The skirt reaches down over the box's lip (the lid rests 0.028 above the box's top).
    const float skirtHalf = 0.0095f;
    builder.Append(*platform::MakeFrameMesh({LidSize.x * 0.5f - 0.002f, LidSize.z * 0.5f - 0.002f}, 0.006f,
                                            0.002f, skirtHalf, fine.lipCorner, fine.lipSection),
                   At({0.0f, -LidSize.y * 0.5f - skirtHalf + 0.0015f, 0.0f}));
    MeshBuilder scaled;
    scaled.Append(*builder.Build(""), glm::scale(platform::Mat4(1.0f), Vec3(1.0f / BoxRestScale)));
    return scaled.Build("lid");
}

// A flat convex outline (counter-clockwise or not) made into a slab from z = front to z = back.
void AddSlab(MeshBuilder& builder, const std::vector<Vec2>& outline, float front, float back,
             const Vec4& shade)
{
    for (const float z : {front, back})
    {
        const Vec3 facing(0.0f, 0.0f, z == front ? -1.0f : 1.0f);
        std::vector<std::uint32_t> ids;
        for (const Vec2& p : outline)
            ids.push_back(builder.Vertex({p, z}, facing, shade));
        for (std::size_t i = 1; i + 1 < ids.size(); ++i)
            builder.Triangle(ids[0], ids[i], ids[i + 1]);
    }
    Vec2 centre(0.0f);
    for (const Vec2& p : outline)
        centre += p;
    centre /= static_cast<float>(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Vec2 out(b.y - a.y, a.x - b.x);
        if (glm::dot(out, (a + b) * 0.5f - centre) < 0.0f) out = -out;
        const Vec3 normal(glm::normalize(out), 0.0f);
        builder.Quad(builder.Vertex({a, front}, normal, shade), builder.Vertex({b, front}, normal, shade),
                     builder.Vertex({b, back}, normal, shade), builder.Vertex({a, back}, normal, shade));
    }
}

// One segment of a digit: a bar from `a` to `b`, `width` across, pointed at both ends.
void AddSegment(MeshBuilder& builder, Vec2 a, Vec2 b, float width, float front, float back, const Vec4& shade)
{
    const Vec2 along = glm::normalize(b - a);
    const Vec2 across(-along.y, along.x);
    const float h = width * 0.5f;
    // A little gap at each end keeps the segments apart.
    a += along * (h * 0.35f);
    b -= along * (h * 0.35f);
    AddSlab(builder,
            {a, a + along * h + across * h, b - along * h + across * h, b, b - along * h - across * h,
             a + along * h - across * h},
            front, back, shade);
}

// Digits in seven segments, their bottom-left corner at `origin`, each `width` wide and twice
// `half` high, read from the front (-z).
void AddNumber(MeshBuilder& builder, const std::string& text, Vec2 origin, float width, float half,
               float stroke, float front, float back, const Vec4& shade)
{
    // Segments a to g: top, top right, bottom right, bottom, bottom left, top left, middle.
    constexpr unsigned char Digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float advance = width + stroke * 1.8f;
    for (const char c : text)
    {
        if (c >= '0' && c <= '9')
        {
            const unsigned char on = Digits[c - '0'];
            const Vec2 o = origin;
            const Vec2 ends[7][2] = {{{o.x, o.y + 2 * half}, {o.x + width, o.y + 2 * half}},
                                     {{o.x + width, o.y + half}, {o.x + width, o.y + 2 * half}},
                                     {{o.x + width, o.y}, {o.x + width, o.y + half}},
                                     {{o.x, o.y}, {o.x + width, o.y}},
                                     {{o.x, o.y}, {o.x, o.y + half}},
                                     {{o.x, o.y + half}, {o.x, o.y + 2 * half}},
                                     {{o.x, o.y + half}, {o.x + width, o.y + half}}};
            for (int s = 0; s < 7; ++s)
                if (on & (1u << s)) AddSegment(builder, ends[s][0], ends[s][1], stroke, front, back, shade);
        }
        origin.x += advance;
    }
}

// The locked box's badge in full and coarse detail: only the padlock's shackle and keyhole are
// round enough to differ, so the plate, the lock's body and the price are made once for both.
std::pair<platform::MeshPtr, platform::MeshPtr> MakeBadges(int price)
{
    MeshBuilder common;
    // The plate on the box's front, then the padlock and the price on the plate's face.
    const Vec3 plate{0.11f, 0.032f, 0.007f};
    common.Append(*Tinted(*platform::MakeRoundedBoxMesh(plate, 0.003f, 2), PricePlateColor, ""));
    const float face = -plate.z * 0.5f;
    const Vec3 lock{-0.03f, -0.005f, face - 0.0025f};
    common.Append(
        *Tinted(*platform::MakeRoundedBoxMesh({0.02f, 0.015f, 0.005f}, 0.002f, 2), PadlockColor, ""),
        At(lock));
    const Vec4 keyhole(0.25f, 0.18f, 0.05f, 1.0f);
    const float lockFront = lock.z - 0.0025f;
    AddSlab(common,
            {{lock.x - 0.0011f, lock.y + 0.0012f},
             {lock.x - 0.0017f, lock.y - 0.0042f},
             {lock.x + 0.0017f, lock.y - 0.0042f},
             {lock.x + 0.0011f, lock.y + 0.0012f}},
            lockFront - 0.0005f, lockFront + 0.0005f, keyhole);
    const std::string text = std::to_string(price);
    const float width = 0.0095f, half = 0.0085f, stroke = 0.0026f;
    const float span = static_cast<float>(text.size()) * (width + stroke * 1.8f) - stroke * 1.8f;
    AddNumber(common, text, {0.017f - span * 0.5f, -half}, width, half, stroke, face - 0.0015f,
              face + 0.0005f, PriceColor);
    const platform::MeshPtr shared = common.Build("");

    const auto badge = [&](const Fineness& fine)
    {
        MeshBuilder builder;
        builder.Append(*shared);
        const Vec3 shackle{0.0135f, 0.0095f, 0.0032f};
        builder.Append(
            *Tinted(*platform::MakeArchMesh(shackle, 0.0043f, fine.around * 3 / 4, fine.lipSection),
                    PadlockColor * Vec4(0.9f, 0.9f, 0.9f, 1.0f), ""),
            At(lock + Vec3(0.0f, 0.0075f + shackle.y * 0.5f - 0.001f, 0.0f)));
        builder.Append(
            *Tinted(*platform::MakeRoundedCylinderMesh({0.0042f, 0.0042f, 0.001f}, 0.0f, fine.around * 3 / 4),
                    keyhole, ""),
            At({lock.x, lock.y + 0.0012f, lockFront}));
        MeshBuilder scaled;
        scaled.Append(*builder.Build(""), glm::scale(platform::Mat4(1.0f), Vec3(1.0f / BoxRestScale)));
        return scaled.Build("padlock-" + text);
    };
    return {badge(FullDetail), badge(CoarseDetail)};
}

platform::MeshPtr MakeWaitTray(float width, const Fineness& fine)
{
    MeshBuilder builder;
    const float depth = 0.012f;
    builder.Append(*platform::MakeRoundedBoxMesh({width, depth, width}, 0.004f, 2),
                   At({0.0f, -depth * 0.5f, 0.0f}));
    builder.Append(*MakeHole(fine));
    return Tinted(*builder.Build(""), TrayColor, "wait-slot");
}
// `segments` steps round the rod.
platform::MeshPtr MakeRod(float length, int segments)
{
    constexpr float radius = 0.008f;
    // From inside the part, out along the bolt's forward axis, to a rounded end.
    constexpr float behind = 0.02f;
    std::vector<platform::ProfilePoint> profile{
        {0.0f, -behind, {0, -1}}, {radius, -behind, {0, -1}}, {radius, -behind, {1, 0}}};
    const float endAt = std::max(length - radius, -behind * 0.5f);
    for (int i = 0; i <= 3; ++i)
    {
        const float a = 0.5f * Pi * static_cast<float>(i) / 3.0f;
        profile.push_back({radius * std::cos(a), endAt + radius * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    MeshBuilder builder;
    platform::Revolve(builder, profile, segments);
    return Tinted(*builder.Build(""), BoltColor, "bolt");
}

} // namespace

platform::MeshPtr BoltRod(float length)
{
    // A level's stacks come in a few lengths: bolts of one length share their rod (made once,
    // drawn in one batch) while any of them holds it.
    static std::mutex guard;
    static std::map<float, std::weak_ptr<const platform::Mesh>> made;
    const std::lock_guard<std::mutex> lock(guard);
    std::weak_ptr<const platform::Mesh>& kept = made[length];
    platform::MeshPtr rod = kept.lock();
    if (!rod)
    {
        rod = WithCoarser(MakeRod(length, 10), MakeRod(length, 6), ScrewCoarsePixels);
        kept = rod;
    }
    return rod;
}

platform::MeshPtr ScrewGeometry()
{
    static const platform::MeshPtr mesh = []
    {
        auto screw = std::make_shared<platform::Mesh>(*ScrewMesh(false));
        screw->coarser = {{ScrewCoarsePixels, ScrewMesh(true)}, {ScrewCoarsestPixels, ScrewMesh(true, 4)}};
        return screw;
    }();
    return mesh;
}

platform::MeshPtr BoxBodyGeometry()
{
    static const platform::MeshPtr mesh =
        WithCoarser(MakeBoxBody(FullDetail), MakeBoxBody(CoarseDetail), PieceCoarsePixels);
    return mesh;
}

platform::MeshPtr LidGeometry()
{
    static const platform::MeshPtr mesh =
        WithCoarser(MakeLid(FullDetail), MakeLid(CoarseDetail), PieceCoarsePixels);
    return mesh;
}

platform::MeshPtr PadlockBadge(int price)
{
    auto [full, coarse] = MakeBadges(price);
    return WithCoarser(full, std::move(coarse), PieceCoarsePixels);
}

platform::MeshPtr WaitTrayGeometry(float width)
{
    return WithCoarser(MakeWaitTray(width, FullDetail), MakeWaitTray(width, CoarseDetail), PieceCoarsePixels);
}

} // namespace boltworks::looks
