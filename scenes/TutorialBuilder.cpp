/*
 * Builds the nodes of a level's tutorial under the canvas's tutorial layer. BuildTutorial gives
 * the layer a group at alpha 0, lets one of three builders fill a new object according to the
 * tutorial's kind, and hands both back with the object inactive. Each builder adds its tutorial
 * component to that object first, then creates the child nodes and stores pointers to them in the
 * component's fields. Children are created from back to front, so the order of the calls is part
 * of the layout.
 */
#include "scenes/TutorialBuilder.h"

#include <string>

#include "platform/ui/UiNames.h"
#include "scenes/GuideSprites.h"
#include "scenes/LevelInterface.h"
#include "scenes/LevelSprites.h"
#include "scenes/UiParts.h"
#include "ui/TutorialBooster.h"
#include "ui/TutorialMovement.h"
#include "ui/TutorialNextBooster.h"

namespace boltworks
{

using platform::Node;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using namespace ui_parts;

namespace
{
const Vec4 HintPlate{0.06f, 0.1f, 0.38f, 0.8f};
const Vec4 Dim{0.03f, 0.05f, 0.2f, 0.6f};
const Vec4 Paper{0.96f, 0.97f, 1.0f, 1.0f};
// Hints stand between the model and the booster row, clear of the bolts.
constexpr float HintY = 915.0f;
// Offsets go to a hint's centre, so at HintY 915 a hint of this height covers 825 to 1005, and at
// UseHintY 1120 it covers 1030 to 1210.
constexpr Vec2 HintSize{860.0f, 180.0f};
// The booster buttons' size (the HUD's), and where the use hint stands above their row.
constexpr float BoosterSize = 196.0f;
constexpr float UseHintY = 1120.0f;

// What the three builders share during one BuildTutorial call. It holds references and lives on
// that function's stack, so nothing built may keep a pointer to it. `scene` has to stay declared
// before `hud` and `guide`, whose initialisers read it. `names` may be null, and each use checks
// for that.
struct TutorialParts
{
    platform::Scene& scene;
    const LevelFile& file;
    LevelManager& level;
    CanvasManager& canvas;
    platform::UiNames* names;
    const sprites::LevelSprites& hud = sprites::Level(PictureDensity(scene));
    const sprites::GuideSprites& guide = sprites::Guide(PictureDensity(scene));

    Node& Hint(Node& parent, const char* name, Vec2 anchor, float y, const char* text);
    /// A screen presenting a booster: returns the screen's group; `accept` is its button.
    platform::UiGroup& OfferScreen(Node& parent, const char* title, AbilityType type, const char* caption,
                                   platform::Button*& accept);
    void Movement(Node& node, const std::string& boltName);
    void Booster(Node& node);
    void Grant(Node& node, AbilityType type);
};

// `name` serves twice: as the node's name and, after "tutorial.", as the name the hint is
// registered under, so renaming a hint changes both.
Node& TutorialParts::Hint(Node& parent, const char* name, Vec2 anchor, float y, const char* text)
{
    Node& hint = Place(scene, parent, name, anchor, {0.0f, y}, HintSize);
    Picture(hint, nullptr, HintPlate).cornerRadius = 64.0f;
    ShadowedLabel(scene, hint, text, 58.0f, White, 4.0f);
    if (names) names->AddObject(std::string("tutorial.") + name, hint);
    return hint;
}

// AddSlot has no case of its own: it takes the default, as would a type added later without one.
platform::ImagePtr IconOf(const sprites::LevelSprites& hud, AbilityType type)
{
    switch (type)
    {
    case AbilityType::Recolor:
        return hud.recolor;
    case AbilityType::Magnet:
        return hud.magnet;
    default:
        return hud.addSlot;
    }
}

// A type without an offer gets the first entry, so the table must not be empty. The result refers
// to the table's own entry and is not a copy.
const BoosterOffer& OfferOf(AbilityType type)
{
    for (const BoosterOffer& offer : BoosterOffers)
        if (offer.type == type) return offer;
    return BoosterOffers[0];
}

// The icon, name and info all follow from `type`; just the title and the button's caption are the
// caller's. `accept` is written before the function returns, so callers can pass a component's
// field and use it straight after.
platform::UiGroup& TutorialParts::OfferScreen(Node& parent, const char* title, AbilityType type,
                                              const char* caption, platform::Button*& accept)
{
    Node& screen = Fill(scene, parent, "Offer Screen");
    auto& group = screen.AddComponent<platform::UiGroup>();
    group.SetTakesInput(true);
    Picture(Fill(scene, screen, "Dim"), nullptr, Dim);
    Node& popup = Place(scene, screen, "Popup", Centre, {0.0f, 60.0f}, {900.0f, 1040.0f});
    Panel(scene, popup, Paper);
    Label(scene, Place(scene, popup, "Title", Top, {0.0f, -105.0f}, {760.0f, 150.0f}), title, 80.0f,
          TitleBlue);
    // From the popup's centre, the picture covers 360 down to -20, the name -20 to -120, the info
    // -120 to -250 and the button -295 to -445, with the popup's edge at -520. The rows touch, so
    // a taller one needs the others moved.
    Node& picture = Place(scene, popup, "Picture", Centre, {0.0f, 170.0f}, {380.0f, 380.0f});
    Picture(picture, hud.previewGlow);
    Picture(Place(scene, picture, "Icon", Centre, {0.0f, 0.0f}, {240.0f, 240.0f}), IconOf(hud, type));
    const BoosterOffer& offer = OfferOf(type);
    Label(scene, Place(scene, popup, "Name", Centre, {0.0f, -70.0f}, {760.0f, 100.0f}), offer.title, 68.0f,
          Ink);
    Label(scene, Place(scene, popup, "Info", Centre, {0.0f, -185.0f}, {760.0f, 130.0f}), offer.info, 46.0f,
          Ink, false);
    Node& button = Place(scene, popup, "Accept Button", Centre, {0.0f, -370.0f}, {560.0f, 150.0f});
    Picture(button, hud.greenButton);
    ShadowedLabel(scene, Place(scene, button, "Caption", Centre, {0.0f, 6.0f}, {560.0f, 150.0f}), caption,
                  63.0f, White, 5.0f);
    accept = &PressableButton(button, nullptr);
    if (names) names->Add("tutorial.buyScreen", group);
    return group;
}

// The bolt is looked up by name once, here, so the model's nodes must be in the scene before the
// tutorial is built.
void TutorialParts::Movement(Node& node, const std::string& boltName)
{
    auto& tutorial = node.AddComponent<TutorialMovement>();
    tutorial.levelManger = &level;
    tutorial.bolt = scene.Find(boltName);

    // A marker without size carries the circles and the finger, so moving this one node moves both
    // and keeps their offsets. The finger's centre is 136 below the marker and its height 192,
    // which puts its upper edge 40 below the marked point.
    Node& marker = Place(scene, node, "Marker", Centre, {0.0f, 0.0f}, {0.0f, 0.0f});
    Node& circles = Place(scene, marker, "Circles", Centre, {0.0f, 0.0f}, {200.0f, 200.0f});
    Picture(circles, guide.circles);
    // The finger stands below the bolt, its tip just under it.
    Node& finger = Place(scene, marker, "Finger", Centre, {14.0f, -136.0f}, {160.0f, 192.0f});
    Picture(finger, guide.finger);
    tutorial.marker = &marker;
    tutorial.Circles = &circles;
    tutorial.Finger = &finger;

    tutorial.Info1 = &Hint(node, "Info1", Bottom, HintY, "TAP THE MARKED BOLT\nTO TAKE ITS SCREW");
    tutorial.Info2 = &Hint(node, "Info2", Bottom, HintY, "DRAG ANYWHERE\nTO TURN THE MODEL");
    tutorial.Info3 = &Hint(node, "Info3", Bottom, HintY, "PUT EVERY SCREW IN\nA BOX OF ITS COLOUR");
    Node& rotate = Place(scene, node, "Rotate", Centre, {0.0f, 330.0f}, {760.0f, 317.0f});
    Picture(rotate, guide.rotate);
    tutorial.Rotate = &rotate;
    // The three hints share one place, so only the first starts active; the rotate picture waits
    // with the other two.
    for (Node* later : {tutorial.Info2, tutorial.Info3, &rotate})
        later->SetActive(false);
    if (names)
    {
        names->AddObject("tutorial.Finger", finger);
        names->AddObject("tutorial.Circles", circles);
        names->AddObject("tutorial.Rotate", rotate);
    }
}

void TutorialParts::Booster(Node& node)
{
    auto& tutorial = node.AddComponent<TutorialBooster>();
    // Nothing behind the tutorial takes a press while it runs, not even during the icon's flight: a
    // cover under everything of its own.
    Fill(scene, node, "Cover").AddComponent<platform::UiGroup>().blocksInput = true;
    tutorial.levelManger = &level;
    tutorial.canvasManager = &canvas;
    tutorial.ability = canvas.GetAbility(AbilityType::AddSlot);
    // The HUD's badge is found by its node name, so renaming it there breaks this link. Without
    // the ability, `backCounter` is left as it was.
    if (tutorial.ability) tutorial.backCounter = tutorial.ability->GetNode().FindDescendant("Count Badge");

    // The tutorial's own button, laid over the HUD's when the tutorial starts; its marks show with the use
    // screen.
    Node& use = Place(scene, node, "Use Button", Centre, {0.0f, 0.0f}, {BoosterSize, BoosterSize});
    Picture(use, hud.boosterButton);
    Picture(Place(scene, use, "Icon", Centre, {0.0f, 4.0f}, {150.0f, 150.0f}), hud.addSlot);
    tutorial.button = &PressableButton(use, nullptr);
    // Circles, badge and finger hang from one node that fills the button, so a single SetActive
    // shows or hides them together.
    Node& marks = Fill(scene, use, "Use Marks");
    Node& circles = Place(scene, marks, "Circles", Centre, {0.0f, 0.0f}, {300.0f, 300.0f});
    Picture(circles, guide.circles);
    Node& badge = Place(scene, marks, "Count Badge", TopRight, {-14.0f, -14.0f}, {76.0f, 76.0f});
    Picture(badge, hud.countBadge);
    tutorial.counterText =
        &Label(scene, Place(scene, badge, "Count", Centre, {0.0f, 2.0f}, {76.0f, 76.0f}), "1", 42.0f, White);
    Node& finger = Place(scene, marks, "Finger", Top, {0.0f, 150.0f}, {160.0f, 192.0f});
    Picture(finger, guide.finger);
    // The picture points up, as under the bolt in Movement; here the finger stands above the
    // button, so half a turn points it down. Its centre is 150 above the button's top edge, which
    // leaves a gap of 150 - 96 = 54.
    finger.SetLocalEuler(Vec3(0.0f, 0.0f, 180.0f));
    marks.SetActive(false);
    tutorial.counter = &marks;
    tutorial.Circles = &circles;

    tutorial.buyScreen =
        &OfferScreen(node, "A GIFT FOR YOU", AbilityType::AddSlot, "TAKE IT", tutorial.buttonBuy);

    // Unlike the offer screen, this one starts transparent and without input. The two are separate
    // settings, so showing it takes a change to both.
    Node& useScreen = Fill(scene, node, "Use Screen");
    tutorial.useScreen = &useScreen.AddComponent<platform::UiGroup>();
    tutorial.useScreen->alpha = 0.0f;
    tutorial.useScreen->SetTakesInput(false);
    Picture(Fill(scene, useScreen, "Dim"), nullptr, Dim);
    Hint(useScreen, "UseHint", Bottom, UseHintY, "TAP THE BOOSTER\nTO USE IT");

    // Upper and the flying icon are created after both screens, so they come later among the
    // children and lie over the screens' dimming.
    tutorial.upper = &Fill(scene, node, "Upper");
    Node& flying = Place(scene, node, "Ability Anim", Centre, {0.0f, 0.0f}, {150.0f, 150.0f});
    Picture(flying, hud.addSlot);
    flying.SetActive(false);
    tutorial.abilityAnim = &flying;
    if (names)
    {
        names->Add("tutorial.useScreen", *tutorial.useScreen);
        names->Add("tutorial.buttonBuy", *tutorial.buttonBuy);
        names->Add("tutorial.button", *tutorial.button);
        names->AddObject("tutorial.abilityAnim", flying);
        names->AddObject("tutorial.counter", marks);
    }
}

// The same `type` goes to the component and to the screen, so the booster shown is the one the
// component holds.
void TutorialParts::Grant(Node& node, AbilityType type)
{
    auto& tutorial = node.AddComponent<TutorialNextBooster>();
    tutorial.levelManger = &level;
    tutorial.canvasManager = &canvas;
    tutorial.ability = type;
    tutorial.buyScreen = &OfferScreen(node, "NEW BOOSTER!", type, "GET IT FREE", tutorial.button);
    if (names) names->Add("tutorial.button", *tutorial.button);
}

// The name must match exactly, including its case. An empty or unknown name, or an ability outside
// StockAbilities, gives Recolor.
AbilityType GrantedAbility(const std::string& name)
{
    for (AbilityType type : StockAbilities)
        if (AbilityTypeName(type) == name) return type;
    return AbilityType::Recolor;
}
} // namespace

BuiltTutorial BuildTutorial(platform::Scene& scene, const LevelFile& file, LevelManager& level,
                            CanvasManager& canvas)
{
    // The canvas must already contain the tutorial layer, since the result is used at once. Each
    // call adds a group to that layer, so build once per canvas.
    Node& layer = *canvas.GetNode().FindDescendant(TutorialLayer);
    BuiltTutorial built;
    built.group = &layer.AddComponent<platform::UiGroup>();
    built.group->alpha = 0.0f;
    // Without a tutorial the caller still gets the group, but `object` stays null and has to be
    // checked.
    if (!file.Tutorial) return built;

    // Only the first five members are given; the picture sets come from their initialisers, and so
    // are fetched only for levels that have a tutorial.
    TutorialParts parts{scene, file, level, canvas, canvas.GetNode().GetComponent<platform::UiNames>()};
    const TutorialData& data = *file.Tutorial;
    switch (data.Kind)
    {
    case TutorialKind::Tap:
        built.object = &Fill(scene, layer, "Tutorial Movement");
        parts.Movement(*built.object, data.Bolt);
        break;
    case TutorialKind::Booster:
        built.object = &Fill(scene, layer, "Tutorial Booster");
        parts.Booster(*built.object);
        break;
    case TutorialKind::Grant:
        built.object = &Fill(scene, layer, "Tutorial Next Booster");
        parts.Grant(*built.object, GrantedAbility(data.Ability));
        break;
    }
    // This relies on the switch having set `object`, so a new TutorialKind needs its own case
    // above.
    built.object->SetActive(false);
    return built;
}

} // namespace boltworks
