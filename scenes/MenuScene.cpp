/*
 * Assembles the node tree of the menu in one pass. Build first finds the tap sound and hangs the
 * shared components on the canvas node, then runs the screen builders, which write their widgets
 * into MenuManager's fields and register them in UiNames under the same field names. Those
 * builders therefore depend on the menu and names pointers that Build sets before calling them.
 * Screens are added back to front: background, menu, settings, loading. At the end the loading
 * screen takes input while the menu and the settings do not.
 */
#include "scenes/MenuScene.h"

#include <string>

#include "menu/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiNames.h"
#include "scenes/SharpPictures.h"
#include "scenes/Sprites.h"
#include "scenes/SymbolArt.h"
#include "scenes/UiParts.h"

namespace boltworks
{

using platform::Node;
using platform::Vec2;
using platform::Vec4;
using namespace ui_parts;

namespace
{
// The level strip: the current level low in the middle, the coming ones winding up above it.
struct CellPlace
{
    Vec2 offset;
    float size;
};
// Offsets are from the middle of the strip and index 0 is the current level. The topmost cell
// reaches 470 + 90 = 560, inside the strip's half height of 600.
constexpr CellPlace Cells[PreviewCount] = {{{0.0f, -240.0f}, 300.0f},
                                           {{-170.0f, -10.0f}, 180.0f},
                                           {{170.0f, 150.0f}, 180.0f},
                                           {{-170.0f, 310.0f}, 180.0f},
                                           {{170.0f, 470.0f}, 180.0f}};

struct MenuBuilder
{
    MenuBuilder(platform::Scene& s, const GameContent& c) : scene(s), content(c) {}

    platform::Scene& scene;
    const GameContent& content;
    // Needs `scene` to be declared above it, because members are initialised in declaration order.
    // The set belongs to the sprite cache and is replaced when Interface is asked for another
    // density, so this reference must not be kept beyond the build.
    const sprites::InterfaceSprites& art = sprites::Interface(PictureDensity(scene));
    // Null until Build adds the components; the canvas node they are added to outlives this
    // builder.
    MenuManager* menu = nullptr;
    platform::UiNames* names = nullptr;
    platform::AudioClipPtr click;

    void Build();
    void BuildLogo(Node& parent, Vec2 anchor, Vec2 offset);
    void BuildMenuScreen(Node& canvas);
    void BuildStrip(Node& screen);
    void BuildSettings(Node& canvas);
    void BuildLoadScreen(Node& canvas);
    void BuildMusic();
};

// Used by both the menu and the loading screen, so a change here shows on both. The underline's
// radius of 7 is half its height of 14, which makes its ends round.
void MenuBuilder::BuildLogo(Node& parent, Vec2 anchor, Vec2 offset)
{
    Node& logo = Place(scene, parent, "Logo", anchor, offset, {1000.0f, 200.0f});
    ShadowedLabel(scene, logo, "BOLTWORKS", 138.0f, White, 10.0f);
    Node& line = Place(scene, logo, "Underline", Bottom, {0.0f, -10.0f}, {560.0f, 14.0f});
    Picture(line, nullptr, Vec4(1.0f, 0.84f, 0.25f, 1.0f)).cornerRadius = 7.0f;
}

void MenuBuilder::BuildStrip(Node& screen)
{
    Node& strip = Place(scene, screen, "Level Strip", Centre, {0.0f, 0.0f}, {1080.0f, 1200.0f});
    Node& rays = Place(scene, strip, "Rays", Centre, Cells[0].offset, {1100.0f, 1100.0f});
    menu->rays = &Picture(rays, art.rays, Vec4(1.0f, 1.0f, 1.0f, 0.9f));
    names->Add("rays", *menu->rays);

    // Dots of the road from each cell to the next, drawn under the cells.
    Node& road = Fill(scene, strip, "Road");
    // Stops one cell early, since the last cell has no next one: five cells give four stretches of
    // three dots.
    for (int i = 0; i + 1 < PreviewCount; ++i)
        for (int k = 1; k <= 3; ++k)
        {
            // Gives 0.37, 0.50 and 0.63 of the way, which keeps the dots in the gap between the
            // cells. On the first stretch, from (0, -240) to (-170, -10), the middle dot lands at
            // (-85, -125).
            const float t = 0.24f + 0.13f * float(k);
            const Vec2 at = Cells[i].offset + (Cells[i + 1].offset - Cells[i].offset) * t;
            Picture(Place(scene, road, "Dot", Centre, at, {34.0f, 34.0f}), art.dot);
        }

    for (int i = 0; i < PreviewCount; ++i)
    {
        // The registered name carries the same index as the entry in menu->previews, for example
        // "previews[0].Text".
        const std::string at = "previews[" + std::to_string(i) + "]";
        Node& cell = Place(scene, strip, "Preview " + std::to_string(i + 1), Centre, Cells[i].offset,
                           {Cells[i].size, Cells[i].size});
        Preview preview;
        preview.Back = &Picture(cell, i == 0 ? art.currentLevel : art.level);
        // Text scales with its cell: 300 * 0.38 = 114 for the current level, 180 * 0.36 = 64.8 for
        // the others. It starts empty.
        preview.Text = &Label(scene, cell, "", Cells[i].size * (i == 0 ? 0.38f : 0.36f), Ink);
        names->Add(at + ".Text", *preview.Text);
        names->Add(at + ".Back", *preview.Back);
        // Pushed in strip order, so previews[0] is the current level.
        menu->previews.push_back(preview);
    }

    // The plate across the foot of a hard current level.
    Node& plate =
        Place(scene, strip, "Hard Plate", Centre, Cells[0].offset + Vec2(0.0f, -150.0f), {480.0f, 120.0f});
    Picture(plate, art.hardPlate);
    Label(scene, plate, "HARD LEVEL", 50.0f, White).GetNode().GetComponent<platform::UiRect>()->position = {
        0, 4};
    // Hidden at first, and the cell, rays and button start with their ordinary pictures too, so a
    // hard level has to be switched on later.
    plate.SetActive(false);
    menu->hardPlate = &plate;
    names->AddObject("hardPlate", plate);
}

void MenuBuilder::BuildMenuScreen(Node& canvas)
{
    Node& screen = Fill(scene, canvas, "Menu Screen");
    menu->menuScreen = &screen.AddComponent<platform::UiGroup>();
    // The menu is built visible but without input; something has to turn input on before its
    // buttons can be used.
    menu->menuScreen->SetTakesInput(false);
    names->Add("menuScreen", *menu->menuScreen);

    BuildStrip(screen);
    BuildLogo(screen, Top, {0.0f, -300.0f});

    // The coin balance, top left.
    Node& wallet = Place(scene, screen, "Wallet", TopLeft, {270.0f, -100.0f}, {360.0f, 110.0f});
    // A radius of half the height turns the plate into a capsule.
    Picture(wallet, nullptr, Vec4(0.06f, 0.1f, 0.38f, 0.35f)).cornerRadius = 55.0f;
    Picture(Place(scene, wallet, "Coin", {0.0f, 0.5f}, {20.0f, 0.0f}, {140.0f, 140.0f}), art.coin);
    Node& amount = Place(scene, wallet, "Money", Centre, {55.0f, 0.0f}, {230.0f, 110.0f});
    menu->moneyText = &ShadowedLabel(scene, amount, "", 62.0f, White, 5.0f);
    menu->moneyText->align = platform::TextAlign::Left;
    names->Add("moneyText", *menu->moneyText);

    // The settings gear, top right.
    Node& gear = Place(scene, screen, "Settings Button", TopRight, {-110.0f, -100.0f}, {160.0f, 160.0f});
    Picture(gear, art.settings);
    menu->settingsButton = &PressableButton(gear, click);
    names->Add("settingsButton", *menu->settingsButton);

    // The start button reads the level it starts.
    Node& start = Place(scene, screen, "Start Button", Bottom, {0.0f, 270.0f}, {720.0f, 254.0f});
    // The picture is kept apart from the button on the same node, so that it can be exchanged for
    // hardPlay without touching the button.
    menu->playButton = &Picture(start, art.play);
    menu->startButton = &PressableButton(start, click);
    Node& caption = Place(scene, start, "Caption", Centre, {0.0f, 10.0f}, {700.0f, 200.0f});
    menu->playText = &ShadowedLabel(scene, caption, "", 94.0f, White, 7.0f);
    names->Add("startButton", *menu->startButton);
    names->Add("playButton", *menu->playButton);
    names->Add("playText", *menu->playText);
}

void MenuBuilder::BuildSettings(Node& canvas)
{
    Node& screen = Fill(scene, canvas, "Settings Screen");
    menu->settingsScreen = &screen.AddComponent<platform::UiGroup>();
    // Transparent and without input, yet its nodes stay active. Opening the popup needs both
    // settings changed.
    menu->settingsScreen->alpha = 0.0f;
    menu->settingsScreen->SetTakesInput(false);
    names->Add("settingsScreen", *menu->settingsScreen);
    Picture(Fill(scene, screen, "Dim"), nullptr, Vec4(0.03f, 0.05f, 0.2f, 0.6f));

    Node& popup = Place(scene, screen, "Popup", Centre, {0.0f, 40.0f}, {880.0f, 980.0f});
    Panel(scene, popup, Vec4(0.96f, 0.97f, 1.0f, 1.0f));
    menu->popup = &popup;
    names->AddObject("popup", popup);
    Node& header = Place(scene, popup, "Header", Top, {0.0f, -95.0f}, {880.0f, 190.0f});
    // The label helper always adds a shadow, so this one is made invisible with no offset and a
    // clear colour.
    ShadowedLabel(scene, header, "SETTINGS", 84.0f, Vec4(0.29f, 0.42f, 0.97f, 1.0f), 0.0f).shadowColor =
        Vec4(0.0f);
    Node& rule = Place(scene, popup, "Rule", Top, {0.0f, -200.0f}, {740.0f, 8.0f});
    Picture(rule, nullptr, Vec4(0.13f, 0.17f, 0.36f, 0.1f)).cornerRadius = 4.0f;

    // Each row fills in the button and the "on" object passed last, which is why they are
    // registered only after the rows are made. The rows sit 220 units apart: 140, -80, -300.
    SettingRow(scene, popup, "Sound", "SOUND", art.speaker, 140.0f, art.toggleOff, art.toggleOn, click,
               menu->audioButton, menu->audioOn);
    SettingRow(scene, popup, "Vibration", "VIBRATION", art.vibration, -80.0f, art.toggleOff, art.toggleOn,
               click, menu->vibrationButton, menu->vibrationOn);
    SettingRow(scene, popup, "Color Blind", ColorBlindCaption, sprites::ColorBlindIcon(), -300.0f,
               art.toggleOff, art.toggleOn, click, menu->colorBlindButton, menu->colorBlindOn,
               ColorBlindCaptionSize);
    names->Add("audioButton", *menu->audioButton);
    names->Add("vibrationButton", *menu->vibrationButton);
    names->Add("colorBlindButton", *menu->colorBlindButton);
    names->AddObject("audioOn", *menu->audioOn);
    names->AddObject("vibrationOn", *menu->vibrationOn);
    names->AddObject("colorBlindOn", *menu->colorBlindOn);

    Node& back = Place(scene, popup, "Back Button", TopRight, {-40.0f, -40.0f}, {150.0f, 150.0f});
    Picture(back, art.close);
    menu->backButton = &PressableButton(back, click);
    names->Add("backButton", *menu->backButton);
}

void MenuBuilder::BuildLoadScreen(Node& canvas)
{
    Node& screen = Fill(scene, canvas, "Load Screen");
    menu->loadScreen = &screen.AddComponent<platform::UiGroup>();
    // Unlike the other two screens this one starts with input on, and it is built after them.
    menu->loadScreen->SetTakesInput(true);
    names->Add("loadScreen", *menu->loadScreen);
    Picture(Fill(scene, screen, "Background"), art.loadBackground);
    BuildLogo(screen, Centre, {0.0f, 260.0f});

    // These must be names found in ScrewTones, because the at() lookups below throw for an unknown
    // key. Raising LoadScrewCount without adding colours would leave null entries here.
    static constexpr const char* Colors[LoadScrewCount] = {"Red",    "Yellow", "Blue",      "Green",
                                                           "Orange", "Purple", "LightBlue", "Pink"};
    Node& row = Place(scene, screen, "Screws", Centre, {0.0f, -60.0f}, {880.0f, 110.0f});
    for (int i = 0; i < LoadScrewCount; ++i)
    {
        // Centres the row on zero: with eight screws x runs from -3.5 * 108 = -378 to 378, so the
        // outer screws end at 428, within the row's half width of 440.
        const float x = (float(i) - float(LoadScrewCount - 1) * 0.5f) * 108.0f;
        // An empty socket shows where each screw will land.
        Picture(Place(scene, row, "Socket", Centre, {x, -4.0f}, {100.0f, 100.0f}), art.screws.at(Colors[i]),
                Vec4(0.02f, 0.03f, 0.15f, 0.35f));
        Node& screw =
            Place(scene, row, "Screw " + std::to_string(i + 1), Centre, {x, 0.0f}, {100.0f, 100.0f});
        Picture(screw, art.screws.at(Colors[i]));
        // The screws start hidden over their sockets and are stored from left to right.
        screw.SetActive(false);
        menu->loadScrews.push_back(&screw);
        names->AddObject("loadScrews[" + std::to_string(i) + "]", screw);
    }
    Node& text = Place(scene, screen, "Loading", Centre, {0.0f, -210.0f}, {600.0f, 90.0f});
    Label(scene, text, "LOADING", 50.0f, Vec4(1.0f, 1.0f, 1.0f, 0.8f));
}

void MenuBuilder::BuildMusic()
{
    // Sits beside the canvas in the scene, not under it.
    Node& music = scene.CreateNode("Music");
    auto& source = music.AddComponent<platform::AudioSource>();
    source.clip = content.music;
    source.volume = content.musicVolume;
    source.loop = true;
    source.playOnStart = true;
    // The node is left inactive although playOnStart is set, so it has to be activated before the
    // music can be heard. The registered name leads to the node, not to the source.
    music.SetActive(false);
    menu->audioSource = &source;
    names->AddObject("audioSource", music);
}

void MenuBuilder::Build()
{
    // Must come before the screens, whose buttons receive the clip as they are made. If several
    // rows are Tap the last one wins; if none is, click stays null.
    for (const Audio& row : content.sounds)
        if (row.AudioType == SoundType::Tap) click = row.Clip;

    Node& canvasNode = scene.CreateNode("Canvas");
    auto& canvas = canvasNode.AddComponent<platform::Canvas>();
    canvas.referenceSize = ReferenceSize;
    // A wide screen (a tablet, the column of a landscape window) keeps the whole portrait layout.
    canvas.fitInside = true;
    names = &canvasNode.AddComponent<platform::UiNames>();
    canvasNode.AddComponent<SharpPictures>();
    menu = &canvasNode.AddComponent<MenuManager>();
    // A bare pointer: the content keeps ownership and has to outlive the menu.
    menu->levelController = content.levelController.get();
    // The hard variants are not shown by any widget yet; MenuManager gets them to exchange for the
    // ordinary pictures.
    menu->hardLevel = art.hardLevel;
    menu->hardCurrentLevel = art.hardCurrentLevel;
    menu->hardRays = art.hardRays;
    menu->hardPlay = art.hardPlay;

    // Added before the screens so that it lies behind them.
    Picture(Fill(scene, canvasNode, "Background"), art.menuBackground);
    BuildMenuScreen(canvasNode);
    BuildSettings(canvasNode);
    BuildLoadScreen(canvasNode);
    BuildMusic();
}
} // namespace

void BuildMenuScene(platform::Scene& scene, const GameContent& content)
{
    // The builder is a temporary; what remains is the scene's nodes and the pointers held by
    // MenuManager.
    MenuBuilder(scene, content).Build();
}

} // namespace boltworks
