#include "scenes/LevelInterface.h"

#include <algorithm>
#include <optional>
#include <string>

#include "meta/LevelControllerSO.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiNames.h"
#include "scenes/EndScreens.h"
#include "scenes/LevelSprites.h"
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
const Vec4 Dim{0.03f, 0.05f, 0.2f, 0.6f};

// The top of the screen: the first row (pause, title, coins), the second (toggles around the
// level strip) and the screw counter under them.
constexpr float FirstRow = -92.0f;
constexpr float SecondRow = -238.0f;
constexpr float CounterRow = -374.0f;
constexpr float StripSpacing = 146.0f;
constexpr float StripCell = 124.0f;
// The booster row sits just above the boxes; the zoom slider at the right edge.
constexpr float BoosterRowY = 690.0f;
constexpr float BoosterSpacing = 240.0f;
constexpr float BoosterSize = 196.0f;
constexpr Vec2 SliderOffset{-62.0f, 140.0f};
constexpr Vec2 SliderSize{56.0f, 470.0f};

// Where the HUD leaves room for the board, in pixels: below the screw counter (the lowest of the top
// rows), above the booster row, and as far in from both sides as the zoom slider reaches, so the model
// stays in the middle and clear of the slider.
std::optional<BoardLayout> BoardRoom(const platform::Canvas& ui, const Node& counter, const Node& boosters,
                                     const Node& slider)
{
    const float scale = ui.Scale();
    const platform::Rect safe = ui.SafeArea();
    BoardLayout layout;
    layout.unit = scale;
    layout.safeMin = safe.min * scale;
    layout.safeMax = safe.Max() * scale;
    const float side = std::max(0.0f, layout.safeMax.x - ui.PixelRectOf(slider).min.x);
    layout.areaMin = Vec2(layout.safeMin.x + side, ui.PixelRectOf(boosters).Max().y);
    layout.areaMax = Vec2(layout.safeMax.x - side, ui.PixelRectOf(counter).min.y);
    return layout;
}

// A screen's popup: a paper panel with a title over a dim cover; returns the panel.
Node& Popup(platform::Scene& scene, Node& screen, const char* name, Vec2 offset, Vec2 size, float titleY,
            platform::TextLabel*& title, const char* text, float fontSize)
{
    Picture(Fill(scene, screen, "Dim"), nullptr, Dim);
    Node& popup = Place(scene, screen, name, Centre, offset, size);
    Panel(scene, popup, Paper);
    Node& header = Place(scene, popup, "Title", Top, {0.0f, titleY}, {700.0f, 150.0f});
    title = &Label(scene, header, text, fontSize, TitleBlue);
    return popup;
}

struct InterfaceBuilder
{
    InterfaceBuilder(platform::Scene& s, LevelManager& l) : scene(s), level(l) {}

    platform::Scene& scene;
    LevelManager& level;
    const sprites::InterfaceSprites& art = sprites::Interface(PictureDensity(scene));
    const sprites::LevelSprites& hud = sprites::Level(PictureDensity(scene));
    CanvasManager* canvas = nullptr;
    platform::UiNames* names = nullptr;
    Node* counterNode = nullptr;

    CanvasManager& Build();
    platform::Button& RoundButton(Node& parent, const char* name, Vec2 anchor, Vec2 offset, float size,
                                  platform::ImagePtr look);
    void BuildTopRows(Node& hudNode);
    void BuildStrip(Node& hudNode);
    void BuildToggle(Node& hudNode, const char* name, Vec2 anchor, platform::ImagePtr off,
                     platform::ImagePtr on, platform::Button*& button, Node*& mark);
    void BuildSlider(Node& hudNode);
    void BuildBoosters(Node& hudNode);
    AbilityView& BuildBooster(Node& row, const BoosterOffer& offer, platform::ImagePtr icon, float x);
    void BuildBuyScreen(Node& root);
    void BuildPauseScreen(Node& root);
    void BuildEndScreens(Node& root);
    void BuildFlight(Node& root);
    platform::Button& WideButton(Node& parent, const std::string& name, Vec2 offset, Vec2 size,
                                 platform::ImagePtr look, const char* caption);
};

platform::Button& InterfaceBuilder::RoundButton(Node& parent, const char* name, Vec2 anchor, Vec2 offset,
                                                float size, platform::ImagePtr look)
{
    Node& node = Place(scene, parent, name, anchor, offset, {size, size});
    Picture(node, std::move(look));
    return PressableButton(node, nullptr);
}

platform::Button& InterfaceBuilder::WideButton(Node& parent, const std::string& name, Vec2 offset, Vec2 size,
                                               platform::ImagePtr look, const char* caption)
{
    return ui_parts::WideButton(scene, parent, name, offset, size, std::move(look), caption);
}

void InterfaceBuilder::BuildTopRows(Node& hudNode)
{
    canvas->pauseButton =
        &RoundButton(hudNode, "Pause Button", TopLeft, {96.0f, FirstRow}, 136.0f, hud.pause);
    names->Add("pauseButton", *canvas->pauseButton);

    Node& title = Place(scene, hudNode, "Level Title", Top, {-20.0f, FirstRow}, {480.0f, 120.0f});
    platform::TextLabel& titleText = ShadowedLabel(scene, title, "LEVEL", 72.0f, Ink, 4.0f);
    titleText.shadowColor = Vec4(1.0f, 1.0f, 1.0f, 0.8f);
    // Between the pause button and the coins, whatever the level's name.
    titleText.shrinkToFit = true;
    canvas->levelTexts.push_back(&titleText);
    names->Add("levelTexts[0]", titleText);

    // The coin balance, top right.
    Node& wallet = Blocking(Place(scene, hudNode, "Wallet", TopRight, {-150.0f, FirstRow}, {236.0f, 92.0f}));
    Picture(wallet, nullptr, Pill).cornerRadius = 46.0f;
    Node& coin = Place(scene, wallet, "Coin", {0.0f, 0.5f}, {4.0f, 0.0f}, {112.0f, 112.0f});
    Picture(coin, art.coin);
    Node& amount = Place(scene, wallet, "Money", Centre, {34.0f, 0.0f}, {170.0f, 92.0f});
    canvas->moneyText = &ShadowedLabel(scene, amount, "", 54.0f, White, 4.0f);
    names->Add("moneyText", *canvas->moneyText);

    // The screw counter: screws still on the model, of all the level began with. It has a layer of its
    // own over the HUD, so the level's opening can open it while the rest of the HUD is still hidden.
    Node& counter = Blocking(Place(scene, *hudNode.Parent()->FindDescendant(ScrewPanelLayer), "Screw Counter",
                                   Top, {0.0f, CounterRow}, {330.0f, 96.0f}));
    Picture(counter, nullptr, Pill).cornerRadius = 48.0f;
    counterNode = &counter;
    Picture(Place(scene, counter, "Screw", {0.0f, 0.5f}, {40.0f, 0.0f}, {88.0f, 88.0f}),
            art.screws.at("Yellow"));
    Node& count = Place(scene, counter, "Count", Centre, {36.0f, 0.0f}, {240.0f, 96.0f});
    canvas->screwText = &ShadowedLabel(scene, count, "", 58.0f, White, 4.0f);
    names->Add("screwText", *canvas->screwText);
}

void InterfaceBuilder::BuildStrip(Node& hudNode)
{
    const float width = StripSpacing * 4.0f + StripCell + 40.0f;
    Node& strip = Blocking(Place(scene, hudNode, "Level Strip", Top, {0.0f, SecondRow}, {width, 170.0f}));
    // Drawn first: the highlight behind the current level's cell.
    Node& back =
        Place(scene, strip, "Back Icon", Centre, {0.0f, 0.0f}, {StripCell + 30.0f, StripCell + 30.0f});
    Picture(back, hud.iconCurrent);
    canvas->backIcon = &back;
    names->AddObject("backIcon", back);
    for (int i = 0; i < LevelControllerSO::IconGroupSize; ++i)
    {
        const Vec2 at{(float(i) - 2.0f) * StripSpacing, 0.0f};
        Picture(Place(scene, strip, "Cell " + std::to_string(i + 1), Centre, at, {StripCell, StripCell}),
                hud.iconCell);
        Node& icon = Place(scene, strip, "Icon " + std::to_string(i + 1), Centre, at,
                           {StripCell * 0.8f, StripCell * 0.8f});
        platform::UiImage& image = Picture(icon, hud.iconPlaceholder);
        canvas->levelsIcon.push_back(&image);
        names->Add("levelsIcon[" + std::to_string(i) + "]", image);
    }
}

void InterfaceBuilder::BuildToggle(Node& hudNode, const char* name, Vec2 anchor, platform::ImagePtr off,
                                   platform::ImagePtr on, platform::Button*& button, Node*& mark)
{
    const float x = anchor.x < 0.5f ? 82.0f : -82.0f;
    button = &RoundButton(hudNode, name, anchor, {x, SecondRow}, 118.0f, std::move(off));
    mark = &Fill(scene, button->GetNode(), "On");
    Picture(*mark, std::move(on));
}

void InterfaceBuilder::BuildSlider(Node& hudNode)
{
    Node& node = Place(scene, hudNode, "Zoom Slider", Right, SliderOffset, SliderSize);
    Picture(node, hud.sliderTrack);
    auto& slider = node.AddComponent<platform::Slider>();
    slider.axis = platform::Slider::Axis::Vertical;
    slider.minValue = 0.0f;
    slider.maxValue = 1.0f;
    // The level starts half way, where its framing puts the model.
    slider.SetValue(0.5f, false);
    Picture(Place(scene, node, "Zoom In", Top, {0.0f, 50.0f}, {64.0f, 64.0f}), hud.zoomIn);
    Picture(Place(scene, node, "Zoom Out", Bottom, {0.0f, -50.0f}, {64.0f, 64.0f}), hud.zoomOut);
    Node& handle = Place(scene, node, "Handle", Centre, {0.0f, 0.0f}, {92.0f, 92.0f});
    Picture(handle, hud.sliderHandle);
    slider.handle = handle.GetComponent<platform::UiRect>();
    canvas->zoomSlider = &slider;
    names->Add("zoomSlider", slider);
}

AbilityView& InterfaceBuilder::BuildBooster(Node& row, const BoosterOffer& offer, platform::ImagePtr icon,
                                            float x)
{
    const std::string name(AbilityTypeName(offer.type));
    const std::string at = "abilities." + name;
    Node& node = Place(scene, row, name + " Booster", Centre, {x, 0.0f}, {BoosterSize, BoosterSize});
    // The button keeps its presses off the board even while it is switched off.
    Blocking(node);
    Picture(node, hud.boosterButton);
    auto& view = node.AddComponent<AbilityView>();
    view.AbilityType = offer.type;
    view.titleText = offer.title;
    view.infoText = offer.info;
    view.price = offer.price;
    view.abilityButton = &PressableButton(node, nullptr);

    Node& active = Fill(scene, node, "Active Items");
    Node& image = Place(scene, active, "Icon", Centre, {0.0f, 4.0f}, {150.0f, 150.0f});
    view.Image = &Picture(image, std::move(icon));
    Node& badge = Place(scene, active, "Count Badge", TopRight, {-14.0f, -14.0f}, {76.0f, 76.0f});
    Picture(badge, hud.countBadge);
    Node& number = Place(scene, badge, "Count", Centre, {0.0f, 2.0f}, {76.0f, 76.0f});
    view.counter = &Label(scene, number, "0", 42.0f, White);
    Node& plus = Place(scene, active, "Plus Badge", TopRight, {-14.0f, -14.0f}, {76.0f, 76.0f});
    Picture(plus, hud.plusBadge);
    view.activeItems = &active;
    view.buyButton = &plus;

    Node& cover = Fill(scene, node, "Blocker");
    Picture(cover, hud.boosterLocked);
    view.blocker = &cover;
    // Until the level offers it, the button is covered and off.
    view.HideAbility();

    names->Add(at, *view.abilityButton);
    names->Add(at + ".counter", *view.counter);
    names->AddObject(at + ".buyButton", plus);
    names->AddObject(at + ".blocker", cover);
    names->AddObject(at + ".activeItems", active);
    names->Add(at + ".Image", *view.Image);
    return view;
}

void InterfaceBuilder::BuildBoosters(Node& hudNode)
{
    Node& row =
        Place(scene, hudNode, "Booster Row", Bottom, {0.0f, BoosterRowY}, {3.0f * BoosterSpacing, 220.0f});
    canvas->abilityGroup = &row.AddComponent<platform::UiGroup>();
    names->Add("abilityGroup", *canvas->abilityGroup);
    const platform::ImagePtr icons[] = {hud.addSlot, hud.recolor, hud.magnet};
    for (std::size_t i = 0; i < std::size(BoosterOffers); ++i)
        canvas->abilities.push_back(
            &BuildBooster(row, BoosterOffers[i], icons[i], (float(i) - 1.0f) * BoosterSpacing));
}

void InterfaceBuilder::BuildBuyScreen(Node& root)
{
    canvas->buyScreen = &Screen(scene, root, "Buy Screen");
    names->Add("buyScreen", *canvas->buyScreen);
    Node& popup = Popup(scene, canvas->buyScreen->GetNode(), "Buy Popup", {0.0f, 60.0f}, {900.0f, 1040.0f},
                        -105.0f, canvas->titleText, "", 80.0f);
    canvas->buyPopup = &popup;
    names->AddObject("buyPopup", popup);
    names->Add("titleText", *canvas->titleText);
    Node& rule = Place(scene, popup, "Rule", Top, {0.0f, -190.0f}, {760.0f, 8.0f});
    Picture(rule, nullptr, Vec4(0.13f, 0.17f, 0.36f, 0.1f)).cornerRadius = 4.0f;

    Node& back = Place(scene, popup, "Back Button", TopRight, {-30.0f, -30.0f}, {140.0f, 140.0f});
    Picture(back, art.close);
    canvas->buyBackButton = &PressableButton(back, nullptr);
    names->Add("buyBackButton", *canvas->buyBackButton);

    // One picture per booster the screen can offer; only the offered one shows.
    Node& pictures = Place(scene, popup, "Previews", Centre, {0.0f, 150.0f}, {400.0f, 400.0f});
    Picture(pictures, hud.previewGlow);
    const struct
    {
        AbilityType type;
        platform::ImagePtr icon;
    } offered[] = {{AbilityType::AddSlot, hud.addSlot},
                   {AbilityType::Recolor, hud.recolor},
                   {AbilityType::Magnet, hud.magnet},
                   {AbilityType::Container, hud.container}};
    for (const auto& o : offered)
    {
        const std::string name(AbilityTypeName(o.type));
        Node& preview = Place(scene, pictures, name + " Preview", Centre, {0.0f, 0.0f}, {250.0f, 250.0f});
        Picture(preview, o.icon);
        preview.SetActive(false);
        canvas->previews.push_back(BuyPreview{o.type, &preview});
        names->AddObject("previews." + name, preview);
    }

    Node& info = Place(scene, popup, "Info", Centre, {0.0f, -130.0f}, {760.0f, 140.0f});
    canvas->infoText = &Label(scene, info, "", 48.0f, Ink, false);
    names->Add("infoText", *canvas->infoText);

    // Buy with coins on the left, free on the right; the cover greys the buy button when coins are short.
    const Vec2 buttonSize{390.0f, 138.0f};
    platform::Button& buy =
        WideButton(popup, "Buy Button", {-205.0f, -370.0f}, buttonSize, hud.greenButton, nullptr);
    canvas->buyButton = &buy;
    names->Add("buyButton", buy);
    const auto priceOn = [&](Node& button, platform::TextLabel*& label)
    {
        Picture(Place(scene, button, "Coin", {0.0f, 0.5f}, {78.0f, 6.0f}, {96.0f, 96.0f}), art.coin);
        Node& text = Place(scene, button, "Price", Centre, {40.0f, 6.0f}, {240.0f, 130.0f});
        label = &ShadowedLabel(scene, text, "", 62.0f, White, 5.0f);
    };
    priceOn(buy.GetNode(), canvas->priceText);
    names->Add("priceText", *canvas->priceText);

    Node& cover = Place(scene, popup, "Block Buy", Centre, {-205.0f, -370.0f}, buttonSize);
    Blocking(cover);
    Picture(cover, hud.greyButton);
    priceOn(cover, canvas->priceBlockText);
    cover.SetActive(false);
    canvas->blockBuy = &cover;
    names->AddObject("blockBuy", cover);
    names->Add("priceBlockText", *canvas->priceBlockText);

    canvas->adButton =
        &WideButton(popup, "Free Button", {205.0f, -370.0f}, buttonSize, hud.orangeButton, "FREE");
    names->Add("adButton", *canvas->adButton);
}

void InterfaceBuilder::BuildPauseScreen(Node& root)
{
    canvas->pauseScreen = &Screen(scene, root, "Pause Screen");
    names->Add("pauseScreen", *canvas->pauseScreen);
    platform::TextLabel* title = nullptr;
    Node& popup = Popup(scene, canvas->pauseScreen->GetNode(), "Pause Popup", {0.0f, 40.0f},
                        {820.0f, 1100.0f}, -110.0f, title, "PAUSED", 92.0f);
    canvas->pausePopup = &popup;
    names->AddObject("pausePopup", popup);

    const Vec2 size{560.0f, 150.0f};
    canvas->pauseContinueButton =
        &WideButton(popup, "Continue Button", {0.0f, 220.0f}, size, hud.greenButton, "CONTINUE");
    canvas->pauseRetryButton =
        &WideButton(popup, "Retry Button", {0.0f, 30.0f}, size, hud.blueButton, "RETRY");
    canvas->pauseMenuButton =
        &WideButton(popup, "Menu Button", {0.0f, -160.0f}, size, hud.orangeButton, "MENU");
    names->Add("pauseContinueButton", *canvas->pauseContinueButton);
    names->Add("pauseRetryButton", *canvas->pauseRetryButton);
    names->Add("pauseMenuButton", *canvas->pauseMenuButton);
    // The colour-blind mode, the one setting the HUD has no room for, as the menu's settings show it.
    SettingRow(scene, popup, "Color Blind", ColorBlindCaption, sprites::ColorBlindIcon(), -360.0f,
               art.toggleOff, art.toggleOn, nullptr, canvas->colorBlindButton, canvas->colorBlindOn,
               ColorBlindCaptionSize);
    names->Add("colorBlindButton", *canvas->colorBlindButton);
    names->AddObject("colorBlindOn", *canvas->colorBlindOn);
}

void InterfaceBuilder::BuildEndScreens(Node& root)
{
    // The win screen with the roulette and the loss screen with the revive: scenes/EndScreens.cpp.
    BuildLevelEndScreens(scene, root, *canvas, *names);
}

void InterfaceBuilder::BuildFlight(Node& root)
{
    // The booster icon that flies to its button after a purchase, over everything else.
    Node& layer = Fill(scene, root, "Flight");
    Node& icon = Place(scene, layer, "Ability Anim", Centre, {0.0f, 0.0f}, {150.0f, 150.0f});
    canvas->abilityAnim = &Picture(icon, nullptr);
    icon.SetActive(false);
    names->Add("abilityAnim", *canvas->abilityAnim);
}

CanvasManager& InterfaceBuilder::Build()
{
    Node& root = scene.CreateNode("Canvas");
    auto& ui = root.AddComponent<platform::Canvas>();
    ui.referenceSize = ReferenceSize;
    // A wide screen (a tablet, the column of a landscape window) keeps the whole portrait layout.
    ui.fitInside = true;
    canvas = &root.AddComponent<CanvasManager>();
    names = &root.AddComponent<platform::UiNames>();
    root.AddComponent<SharpPictures>();

    // The HUD and the layers over it (the screw panel, the opening's counter) keep clear of a notch and
    // a home bar. The tutorial's layer and the screens cover the whole screen: their dim reaches every
    // edge, and the tutorial's hand points at the board's own pixels.
    Node& hudNode = Fill(scene, root, "HUD");
    hudNode.GetComponent<platform::UiRect>()->safeArea = true;
    for (const char* layer : {ScrewPanelLayer, IntroLayer})
        Fill(scene, root, layer).GetComponent<platform::UiRect>()->safeArea = true;
    Fill(scene, root, TutorialLayer);
    BuildTopRows(hudNode);
    BuildStrip(hudNode);
    BuildToggle(hudNode, "Sound Button", TopLeft, hud.soundOff, hud.soundOn, canvas->audioButton,
                canvas->audioOn);
    BuildToggle(hudNode, "Vibration Button", TopRight, hud.vibrationOff, hud.vibrationOn,
                canvas->vibrationButton, canvas->vibrationOn);
    names->Add("audioButton", *canvas->audioButton);
    names->Add("vibrationButton", *canvas->vibrationButton);
    names->AddObject("audioOn", *canvas->audioOn);
    names->AddObject("vibrationOn", *canvas->vibrationOn);
    BuildSlider(hudNode);
    BuildBoosters(hudNode);

    BuildEndScreens(root);
    BuildBuyScreen(root);
    BuildPauseScreen(root);
    BuildFlight(root);

    canvas->levelManager = &level;
    level.canvasManager = canvas;
    level.boardLayout = [&ui, counter = counterNode, boosters = &canvas->abilityGroup->GetNode(),
                         slider = &canvas->zoomSlider->GetNode()]
    { return BoardRoom(ui, *counter, *boosters, *slider); };
    return *canvas;
}
} // namespace

CanvasManager& BuildLevelInterface(platform::Scene& scene, LevelManager& level)
{
    return InterfaceBuilder(scene, level).Build();
}

} // namespace boltworks
