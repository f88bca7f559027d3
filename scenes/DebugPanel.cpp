/*
 * Builds the debug interface as a tree of nodes on a canvas of its own and wires it to a
 * DebugManager, which gets pointers to the controls it works with. Two corner buttons sit directly
 * under the root, while the password page and the cheat panel nested in it start inactive. Nothing
 * here reacts to a press: the code only creates, places and links. The controls are finally
 * registered by name on the root's UiNames.
 */
#include "scenes/DebugPanel.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiNames.h"
#include "scenes/GuideSprites.h"
#include "scenes/LevelSprites.h"
#include "scenes/Sprites.h"
#include "scenes/UiParts.h"

namespace boltworks
{

using platform::Node;
using platform::Vec2;
using platform::Vec4;
using namespace ui_parts;

namespace
{
// Over the level's interface, whose screens it must be able to cover.
constexpr int DebugCanvasOrder = 10;
// The unlock buttons: invisible squares in the bottom corners, clear of the board's rows.
constexpr float UnlockSize = 170.0f;
const Vec4 Dim{0.03f, 0.05f, 0.2f, 0.6f};
// Shared by the password page and the cheat panel: with equal size and centre the second covers
// the first exactly.
constexpr Vec2 PanelSize{900.0f, 1080.0f};
constexpr Vec2 ActionSize{720.0f, 140.0f};

// Makes one row of the cheat panel, `y` units from the panel's centre, and returns the button so
// that the caller can store its address in the manager.
platform::Button& ActionButton(platform::Scene& scene, Node& parent, const char* name, float y,
                               platform::ImagePtr look, const char* caption)
{
    Node& node = Place(scene, parent, name, Centre, {0.0f, y}, ActionSize);
    Picture(node, std::move(look));
    ShadowedLabel(scene, Place(scene, node, "Caption", Centre, {0.0f, 6.0f}, ActionSize), caption, 56.0f,
                  White, 5.0f);
    return PressableButton(node, nullptr);
}
} // namespace

// The manager keeps pointers to `canvas` and to groups on the intro's nodes, so those must outlive
// its use of them. Without `settings` its password and unlock count stay as DebugManager
// initialises them.
DebugManager& BuildDebugPanel(platform::Scene& scene, CanvasManager& canvas, StartAnimManager& intro,
                              const std::optional<DebugSettings>& settings)
{
    const sprites::LevelSprites& hud = sprites::Level(PictureDensity(scene));
    Node& root = scene.CreateNode("Debug Canvas");
    auto& layer = root.AddComponent<platform::Canvas>();
    layer.referenceSize = ReferenceSize;
    layer.fitInside = true;
    layer.sortOrder = DebugCanvasOrder;
    auto& debug = root.AddComponent<DebugManager>();
    auto& names = root.AddComponent<platform::UiNames>();
    debug.debugCanvas = &root.AddComponent<platform::UiGroup>();
    debug.canvasManager = &canvas;
    // Both groups are looked up once, here, so they have to be on the intro's nodes before this
    // call; an intro without an icon leaves `icon` null.
    debug.startAnim = intro.GetNode().GetComponent<platform::UiGroup>();
    debug.icon = intro.icon ? intro.icon->GetComponent<platform::UiGroup>() : nullptr;
    if (settings)
    {
        debug.Password = settings->Password;
        debug.unlockCount = settings->UnlockCount;
    }

    // The offset is half the size, 85 units in from each edge, so the square spans 0 to 170 from
    // the corner.
    Node& left = Place(scene, root, "Left Cheat Unlock", {0.0f, 0.0f}, {UnlockSize * 0.5f, UnlockSize * 0.5f},
                       {UnlockSize, UnlockSize});
    debug.leftCheatUnlock = &left.AddComponent<platform::Button>();
    Node& right = Place(scene, root, "Right Cheat Unlock", {1.0f, 0.0f},
                        {-UnlockSize * 0.5f, UnlockSize * 0.5f}, {UnlockSize, UnlockSize});
    debug.rightCheatUnlock = &right.AddComponent<platform::Button>();

    // The password panel: a field over a dim, with the close button; the cheat panel opens inside it.
    Node& passwordPanel = Fill(scene, root, "Password Panel");
    passwordPanel.AddComponent<platform::UiGroup>().blocksInput = true;
    Picture(Fill(scene, passwordPanel, "Dim"), nullptr, Dim);
    Node& paper = Place(scene, passwordPanel, "Panel", Centre, {0.0f, 80.0f}, PanelSize);
    Picture(paper, nullptr, Paper).cornerRadius = 64.0f;
    Label(scene, Place(scene, paper, "Title", Top, {0.0f, -110.0f}, {760.0f, 150.0f}), "DEVELOPER", 80.0f,
          TitleBlue);
    Label(scene, Place(scene, paper, "Hint", Top, {0.0f, -230.0f}, {760.0f, 90.0f}), "Type the password",
          50.0f, Ink, false);
    Node& field = Place(scene, paper, "Password Field", Top, {0.0f, -380.0f}, {700.0f, 150.0f});
    Picture(field, sprites::Guide(PictureDensity(scene)).field);
    auto& input = field.AddComponent<platform::TextInput>();
    input.masked = true;
    // The field shows its text through this separate label, 640 wide in a field of 700, which
    // leaves 30 at each side.
    input.label =
        &Label(scene, Place(scene, field, "Text", Centre, {0.0f, 0.0f}, {640.0f, 150.0f}), "", 64.0f, Ink);
    debug.passwordText = &input;
    debug.passwordPanel = &passwordPanel;

    Node& cheats = Place(scene, paper, "Cheat Panel", Centre, {0.0f, 0.0f}, PanelSize);
    cheats.AddComponent<platform::UiGroup>().blocksInput = true;
    Picture(cheats, nullptr, Paper).cornerRadius = 64.0f;
    Label(scene, Place(scene, cheats, "Title", Top, {0.0f, -110.0f}, {760.0f, 150.0f}), "DEBUG", 80.0f,
          TitleBlue);
    // The first three rows are 170 apart (220, 50, -120), leaving 30 between buttons 140 high; the
    // last, at -330, is 210 lower, a gap of 70.
    debug.skipButton = &ActionButton(scene, cheats, "Skip Button", 220.0f, hud.greenButton, "SKIP LEVEL");
    debug.moneyButton = &ActionButton(scene, cheats, "Money Button", 50.0f, hud.blueButton, "+999 COINS");
    debug.hideButton = &ActionButton(scene, cheats, "Hide Button", -120.0f, hud.blueButton, "HIDE INTERFACE");
    debug.clearButton =
        &ActionButton(scene, cheats, "Clear Button", -330.0f, hud.orangeButton, "CLEAR ALL AND QUIT");
    debug.cheatPanel = &cheats;
    // It has an active flag of its own, so activating the password panel alone shows just the
    // password page.
    cheats.SetActive(false);

    // A child of the paper rather than of the cheat panel, so the one button serves both pages.
    Node& back = Place(scene, paper, "Back Button", TopRight, {-30.0f, -30.0f}, {140.0f, 140.0f});
    Picture(back, sprites::Interface(PictureDensity(scene)).close);
    debug.backButton = &PressableButton(back, nullptr);
    passwordPanel.SetActive(false);

    // Panels are plain nodes and go through AddObject, components through Add. The pointers into
    // the intro and the canvas manager are not registered here.
    names.Add("debug.debugCanvas", *debug.debugCanvas);
    names.Add("debug.leftCheatUnlock", *debug.leftCheatUnlock);
    names.Add("debug.rightCheatUnlock", *debug.rightCheatUnlock);
    names.AddObject("debug.passwordPanel", passwordPanel);
    names.Add("debug.passwordText", input);
    names.AddObject("debug.cheatPanel", cheats);
    names.Add("debug.moneyButton", *debug.moneyButton);
    names.Add("debug.skipButton", *debug.skipButton);
    names.Add("debug.clearButton", *debug.clearButton);
    names.Add("debug.hideButton", *debug.hideButton);
    names.Add("debug.backButton", *debug.backButton);
    return debug;
}

} // namespace boltworks
