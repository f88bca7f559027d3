/*
 * Makes pictures as recipes, a size and a drawing function, and remembers which recipe each living
 * picture came from. Painted creates a recipe at the current sheet density, and AtDensity looks a
 * picture up by address to reuse or remake it at another density. Both end in PaintRecipe, which
 * records the result in the shared table. The table holds pictures weakly, so whoever shows a
 * picture decides how long it lives. The state is global and has no lock, so calls must not
 * overlap between threads.
 */
#include "scenes/PaintKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace boltworks::paintkit
{

using platform::Vec2;
using platform::Vec4;
using namespace platform::paint;

namespace
{
// Read by Painted alone. PaintedAt sets it around the making of a set and puts it back to 1.
float sheetDensity = 1.0f;

// How a picture is painted, shared by every density it has been painted at.
struct Recipe
{
    std::string name;
    int width = 0, height = 0;
    std::function<void(Painter&)> draw;
    /// Its pictures by density, watched, not held.
    std::vector<std::pair<float, std::weak_ptr<const platform::Image>>> made;
};
// The table entry keeps the recipe alive while the recipe only watches its pictures, so the two
// form no ownership cycle.
struct PaintedPicture
{
    std::weak_ptr<const platform::Image> image;
    std::shared_ptr<Recipe> recipe;
    float density = 1.0f;
};
// Every picture Painted made that is still held somewhere, by its address.
std::unordered_map<const platform::Image*, PaintedPicture> painted;
// Table size that triggers the next clean-up.
std::size_t purgeAt = 64;

platform::ImagePtr PaintRecipe(const std::shared_ptr<Recipe>& recipe, float density)
{
    platform::ImagePtr image =
        PaintedLater(recipe->width, recipe->height, density, recipe->name, recipe->draw);
    // Pictures nobody holds any more leave the table now and then, so it stays as large as what is shown.
    if (painted.size() >= purgeAt)
    {
        std::erase_if(painted, [](const auto& entry) { return entry.second.image.expired(); });
        for (auto& [address, picture] : painted)
            std::erase_if(picture.recipe->made, [](const auto& made) { return made.second.expired(); });
        // Doubling what survived keeps clean-ups rare: with 50 left the next comes at 100, with 20
        // left at 64.
        purgeAt = std::max<std::size_t>(64, painted.size() * 2);
    }
    // Assignment also overwrites a stale entry when a new picture gets the address of a freed one.
    painted[image.get()] = PaintedPicture{image, recipe, density};
    recipe->made.emplace_back(density, image);
    return image;
}
} // namespace

float PaintDensity(float density)
{
    // NaN would pass through the clamp below, and infinity is no usable size either.
    if (!std::isfinite(density)) return 1.0f;
    // 1.3 gives ceil(10.399) / 8 = 1.375. The small subtraction stops rounding noise just above an
    // eighth from moving up a step. An eighth maps to itself, so results can be rounded again and
    // compared exactly.
    return std::clamp(std::ceil(density * 8.0f - 1e-3f) / 8.0f, 0.25f, 4.0f);
}

void detail::SetSheetDensity(float density)
{
    sheetDensity = density;
}

platform::ImagePtr Painted(std::string name, int width, int height, std::function<void(Painter&)> draw)
{
    auto recipe = std::make_shared<Recipe>();
    recipe->name = std::move(name);
    recipe->width = width;
    recipe->height = height;
    recipe->draw = std::move(draw);
    return PaintRecipe(recipe, sheetDensity);
}

platform::ImagePtr AtDensity(const platform::ImagePtr& image, float density)
{
    if (!image) return image;
    const auto it = painted.find(image.get());
    // An expired entry may share its address with an unrelated picture made later; comparing the
    // locked pointer tells them apart.
    if (it == painted.end() || it->second.image.lock() != image) return image;
    const float wanted = PaintDensity(density);
    if (it->second.density == wanted) return image;
    // Copied, because PaintRecipe changes the table that the iterator points into.
    const std::shared_ptr<Recipe> recipe = it->second.recipe;
    // Several entries can have the same density when earlier pictures have expired, so the search
    // goes on past a dead one.
    for (const auto& [made, picture] : recipe->made)
        if (made == wanted)
            if (platform::ImagePtr kept = picture.lock()) return kept;
    return PaintRecipe(recipe, wanted);
}

Vec4 Hex(unsigned rgb, float alpha)
{
    return Vec4(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                float(rgb & 0xFF) / 255.0f, alpha);
}

void Shadow(Painter& p, const Shape& shape, float drop, float blur, float alpha)
{
    // y grows upwards, so a positive drop moves the shadow down. Draw it before the shape it
    // belongs to.
    p.Draw(Moved(shape, Vec2(0.0f, -drop)), Fill::Solid(Vec4(0.05f, 0.07f, 0.2f, alpha), blur));
}

unsigned Shade(unsigned rgb, float k)
{
    unsigned out = 0;
    for (int shift : {16, 8, 0})
    {
        const float c = float((rgb >> shift) & 0xFF);
        // With k = 0.5 a channel of 200 becomes 100; with k = 1.2 it becomes 200 + 55 * 0.2 = 211.
        // k = 2 reaches white, and the clamp catches anything beyond.
        const float v = k < 1.0f ? c * k : c + (255.0f - c) * (k - 1.0f);
        out |= unsigned(std::lround(std::clamp(v, 0.0f, 255.0f))) << shift;
    }
    return out;
}

Fill Gradient(unsigned bottom, float y0, unsigned top, float y1)
{
    return Fill::Vertical(Hex(bottom), y0, Hex(top), y1);
}

platform::ImagePtr RoundButton(const char* name, unsigned bottom, unsigned top, unsigned rim,
                               const Shape& glyph)
{
    // Painting happens later, so the lambda copies the glyph and colours. The glyph is given in
    // this 160 x 160 space, around (80, 80).
    return Painted(name, 160, 160,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       Shadow(p, Circle(c, 70), 6, 5);
                       // Same radius but 5 lower, so the rim colour shows only as a crescent under
                       // the face.
                       p.Draw(Circle(c - Vec2(0, 5), 72), Hex(rim));
                       p.Draw(Circle(c, 72), Gradient(bottom, 8, top, 152));
                       p.Draw(Capsule(c + Vec2(-34, 40), c + Vec2(-10, 54), 7), Vec4(1, 1, 1, 0.35f));
                       p.Draw(Moved(glyph, Vec2(0, -3)), Vec4(0.05f, 0.1f, 0.35f, 0.3f));
                       p.Draw(glyph, Vec4(1.0f));
                   });
}

platform::ImagePtr WideButton(const char* name, unsigned lip, unsigned bottom, unsigned top)
{
    return Painted(name, 340, 120,
                   [=](Painter& p)
                   {
                       // The face spans y 16 to 112, leaving room below for the lip and the
                       // shadow.
                       const Vec2 c = p.Centre() + Vec2(0, 4);
                       const Vec2 size(320, 96);
                       Shadow(p, RoundedBox(c - Vec2(0, 6), size, 48), 6, 6);
                       p.Draw(RoundedBox(c - Vec2(0, 8), size, 48), Hex(lip));
                       p.Draw(RoundedBox(c, size, 48), Gradient(bottom, c.y - 48, top, c.y + 48));
                       p.Draw(RoundedBox(c + Vec2(0, 22), Vec2(280, 34), 17), Vec4(1, 1, 1, 0.22f));
                   });
}

} // namespace boltworks::paintkit
