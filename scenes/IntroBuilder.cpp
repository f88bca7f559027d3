/*
 * Puts the level's opening on top of an interface that already exists and hands every piece to a
 * StartAnimManager, which gets its nodes, groups and callbacks here. The HUD's own screw panel and
 * icon are reshaped for the animation without changing how they look at rest. The overlay,
 * sparkles and counter are new nodes in the intro layer, and all of them start out invisible.
 */
#include "scenes/IntroBuilder.h"

#include "audio/AudioManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/UiNames.h"
#include "scenes/GuideSprites.h"
#include "scenes/LevelInterface.h"
#include "scenes/Sprites.h"
#include "scenes/UiParts.h"

namespace boltworks
{

using platform::Node;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using namespace ui_parts;

namespace
{
// The counter: a large screw head with the count beside it, over the model.
constexpr Vec2 CounterPlace{-135.0f, 150.0f};
constexpr float CounterSize = 440.0f;
// The HUD's screw icon is drawn at this scale of the counter's size, so the counter lands as its
// twin when it takes the icon's scale.
constexpr float IconScale = 0.2f;

platform::ParticleSystemDef SparkleBurst()
{
    platform::ParticleSystemDef def;
    def.layer = platform::ParticleLayer::Interface;
    def.looping = false;
    def.duration = 1.0f;
    // Room for both bursts at once, 36 + 18 = 54: the second comes at 0.12 s, before the first
    // sparkles can die at 0.5 s.
    def.maxParticles = 60;
    def.bursts = {platform::ParticleBurst{0.0f, 36, 1, 0.1f}, platform::ParticleBurst{0.12f, 18, 1, 0.1f}};
    def.shape = platform::EmitShape::Sphere;
    def.radius = 60.0f;
    def.startLifetime = platform::FloatRange(0.5f, 0.9f);
    def.startSpeed = platform::FloatRange(500.0f, 1100.0f);
    def.startSize = platform::FloatRange(18.0f, 34.0f);
    def.drag = 3.0f;
    def.palette = {Vec4(1.0f, 0.88f, 0.35f, 1.0f), Vec4(1.0f, 1.0f, 1.0f, 1.0f),
                   Vec4(1.0f, 0.7f, 0.25f, 1.0f)};
    def.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.2f}};
    // Sparkles stay opaque for 70% of their life and fade out over the rest, while shrinking to a
    // fifth of their size.
    def.colorOverLife = {{0.0f, Vec4(1.0f)}, {0.7f, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    def.blend = platform::ParticleBlend::Additive;
    return def;
}

// Returns the node's group, adding one only when it has none, so a group set up elsewhere is
// reused.
platform::UiGroup& GroupOn(Node& node)
{
    if (auto* group = node.GetComponent<platform::UiGroup>()) return *group;
    return node.AddComponent<platform::UiGroup>();
}
} // namespace

// The interface must be built first: the intro layer, the HUD and the screw counter with its
// "Count" and "Screw" children are looked up by name and used without a check. The same nodes are
// built whether or not the opening plays; `play` is only passed on.
StartAnimManager& BuildIntro(platform::Scene& scene, LevelManager& level, CanvasManager& canvas,
                             Node& waitRow, const BuiltTutorial& tutorial, bool play)
{
    Node& root = canvas.GetNode();
    Node& layer = *root.FindDescendant(IntroLayer);
    auto& intro = layer.AddComponent<StartAnimManager>();
    // The whole opening, the icon it leaves behind among it: what the debug panel hides with the interface.
    layer.AddComponent<platform::UiGroup>();
    auto* names = root.GetComponent<platform::UiNames>();
    intro.playIntro = play;
    intro.manager = &level;
    // Asked through a function, so the count is the level's value at the time of the call and not
    // at build time. Both callbacks refer to `level`, which must outlive them.
    intro.screwsMax = [&level] { return level.screwsMax; };
    intro.playClip = [&level](SoundType type)
    {
        if (level.AudioManager) level.AudioManager->PlayClip(type);
    };
    intro.mainCamera = level.mainCamera;
    intro.boxes = level.slotBoxes;
    intro.slots = &waitRow;
    intro.tutorial = tutorial.object;
    intro.tutorialCanvas = tutorial.group;
    intro.mainCanvas = &GroupOn(*root.FindDescendant("HUD"));

    // The screw panel opens rightwards from under its icon.
    Node& panel = *root.FindDescendant("Screw Counter");
    auto& panelRect = *panel.GetComponent<platform::UiRect>();
    // Moving the pivot from the centre to the left edge would shift the panel, so its position
    // moves by half the width to make up for it: 330 wide at x 0 becomes x -165, and the panel
    // looks unchanged. From then on a change of width moves only the right edge.
    panelRect.position.x -= panelRect.size.x * 0.5f;
    panelRect.pivot.x = 0.0f;
    intro.screwGroup = &panelRect;
    intro.screwGroupWidth = panelRect.size.x;
    intro.screwGroupContent = &GroupOn(*panel.FindDescendant("Count"));
    Node& icon = *panel.FindDescendant("Screw");
    auto& iconRect = *icon.GetComponent<platform::UiRect>();
    // Size and scale cancel out: the icon's 88 units become 440 at scale 0.2, which still shows as
    // 88. 440 is also CounterSize, so changing the icon's size, IconScale or CounterSize alone
    // breaks the match.
    iconRect.size /= IconScale;
    icon.SetLocalScale(Vec3(IconScale, IconScale, 1.0f));
    GroupOn(icon);
    intro.icon = &icon;

    // The overlay: a dim over the board, a glow behind the counter and a caption over it.
    Node& overlay = Fill(scene, layer, "Intro Overlay");
    auto& overlayGroup = overlay.AddComponent<platform::UiGroup>();
    overlayGroup.alpha = 0.0f;
    Picture(overlay, nullptr, Vec4(0.03f, 0.05f, 0.2f, 0.45f));
    // Centred on the screen and not on the screw head, because the head and the number together
    // fill the middle.
    Picture(Place(scene, overlay, "Glow", Centre, {0.0f, CounterPlace.y}, {1000.0f, 1000.0f}),
            sprites::Guide(PictureDensity(scene)).counterGlow);
    Node& caption =
        Place(scene, overlay, "Caption", Centre, {0.0f, CounterPlace.y + 300.0f}, {960.0f, 130.0f});
    ShadowedLabel(scene, caption, "SCREWS TO SORT", 80.0f, White, 6.0f);
    intro.startCanvas = &overlayGroup;

    Node& sparkles = Place(scene, layer, "Sparkles", Centre, {0.0f, CounterPlace.y}, {10.0f, 10.0f});
    sparkles.AddComponent<platform::ParticleSystem>(SparkleBurst());
    sparkles.SetActive(false);
    intro.effect = &sparkles;

    // A child of the layer and not of the overlay, so fading the overlay leaves the counter
    // visible.
    Node& counter = Place(scene, layer, "Counter", Centre, CounterPlace, {CounterSize, CounterSize});
    // Zero scale hides the counter until it is grown.
    counter.SetLocalScale(Vec3(0.0f, 0.0f, 1.0f));
    Picture(Fill(scene, counter, "Head"), sprites::Interface(PictureDensity(scene)).screws.at("Yellow"));
    // The box is anchored to the head's right edge and starts 330 - 300 = 30 units beyond it. With
    // the text aligned left, that gap stays the same for one digit or three.
    Node& number = Place(scene, counter, "Number", {1.0f, 0.5f}, {330.0f, -10.0f}, {600.0f, CounterSize});
    platform::TextLabel& count = ShadowedLabel(scene, number, "0", 300.0f, White, 14.0f);
    count.align = platform::TextAlign::Left;
    intro.counter = &counter;
    intro.counterText = &count;

    // The names only make the parts findable; the opening is complete without them.
    if (names)
    {
        names->Add("intro.startCanvas", overlayGroup);
        names->Add("intro.counterText", count);
        names->AddObject("intro.counter", counter);
        names->AddObject("intro.icon", icon);
    }
    return intro;
}

} // namespace boltworks
