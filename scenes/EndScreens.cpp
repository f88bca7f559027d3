/*
 * Builds the win and loss screens as trees of nodes and joins them to the CanvasManager.
 * BuildLevelEndScreens makes one EndBuilder, whose methods place the nodes, store pointers to the
 * parts that change later in the canvas's fields and register those parts in UiNames. Later
 * siblings are drawn over earlier ones, so the order of the build calls decides what covers what.
 * The reward has to be built before the roulette, which copies the canvas's pointer to the reward
 * text. Amounts and prices start as empty labels, and the confetti, the coin burst and the revive
 * cover start inactive.
 */
#include "scenes/EndScreens.h"

#include <iterator>
#include <string>

#include "platform/particles/ParticleSystem.h"
#include "platform/ui/UiGroup.h"
#include "scenes/EndSprites.h"
#include "scenes/LevelSprites.h"
#include "scenes/Sprites.h"
#include "scenes/UiParts.h"
#include "ui/RouletteView.h"

namespace boltworks
{

using platform::Node;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using namespace ui_parts;

namespace
{
// Darker than the other screens' cover: the end of the level holds the eye.
const Vec4 Dim{0.02f, 0.04f, 0.16f, 0.86f};
const Vec4 Gold{1.0f, 0.86f, 0.3f, 1.0f};

// The win screen, from the top: the title, the stars in their rays, the reward, the roulette and
// its button, continue.
constexpr float TitleY = 700.0f;
constexpr float StarsY = 370.0f;
constexpr Vec2 RewardAt{0.0f, 110.0f};
constexpr Vec2 RewardSize{520.0f, 160.0f};
// From the plate's left edge to the coin's centre. BuildReward places the coin with it and
// BuildCoinBurst works out the burst's origin from it, so both move together.
constexpr float RewardCoinInset = 70.0f;
constexpr float RouletteY = -160.0f;
constexpr float RouletteScale = 0.84f;
// The twos cancel, which leaves MaxCursor divided by the number of sectors: a seventh of the sweep
// for the seven multipliers. Another entry in RouletteSectors narrows every sector and the row
// still fills the sweep exactly.
constexpr float SectorWidth = 2.0f * RouletteView::MaxCursor / float(2 * std::size(sprites::RouletteSectors));
constexpr float BarHeight = 144.0f;
// The bar's picture has a rim around the sectors: the whole is this much wider than the sweep.
constexpr float BarRim = 15.5f;
constexpr float ClaimY = -390.0f;
constexpr float ContinueY = -600.0f;
// Where the HUD shows the balance; the win screen shows its own over it.
constexpr Vec2 BalanceAt{-150.0f, -92.0f};
constexpr Vec2 BalanceSize{236.0f, 92.0f};

// The loss popup.
constexpr Vec2 LossPopupAt{0.0f, 20.0f};
constexpr Vec2 LossPopupSize{900.0f, 1160.0f};
constexpr float OfferY = 110.0f;
constexpr float OfferTextY = -120.0f;
constexpr float ReviveY = -290.0f;
constexpr float RetryY = -470.0f;
constexpr Vec2 ReviveSize{600.0f, 170.0f};

// One corner's confetti cannon. `towards` is 1 to lean the cone right and -1 to lean it left, so
// the same settings serve both corners.
platform::ParticleSystemDef Confetti(float towards)
{
    platform::ParticleSystemDef def;
    def.maxParticles = 220;
    // Long enough for the whole shower: the second burst comes at 0.3 s and a piece lives 5.5 s at
    // most, so the last one is gone by 5.8 s.
    def.duration = 6.0f;
    def.looping = false;
    // 140 pieces in all, under the limit of 220, so neither burst is cut short.
    def.bursts = {{0.0f, 90}, {0.3f, 50}};
    def.space = platform::SimulationSpace::World;
    def.layer = platform::ParticleLayer::Interface;
    def.shape = platform::EmitShape::Cone;
    def.direction = Vec3(towards * 0.42f, 1.0f, 0.0f);
    def.coneAngle = 24.0f;
    def.radius = 30.0f;
    def.startLifetime = {4.0f, 5.5f};
    def.startSpeed = {2600.0f, 3600.0f};
    def.startSize = {26.0f, 40.0f};
    def.aspect = 0.55f;
    def.palette = {Vec4(0.98f, 0.33f, 0.4f, 1.0f),  Vec4(1.0f, 0.8f, 0.2f, 1.0f),
                   Vec4(0.3f, 0.65f, 1.0f, 1.0f),   Vec4(0.35f, 0.85f, 0.5f, 1.0f),
                   Vec4(0.75f, 0.45f, 0.95f, 1.0f), Vec4(1.0f, 0.55f, 0.2f, 1.0f),
                   Vec4(1.0f, 1.0f, 1.0f, 1.0f)};
    def.startRotation = {0.0f, 360.0f};
    def.angularVelocity = {-360.0f, 360.0f};
    def.flipSpeed = {240.0f, 720.0f};
    def.gravity = Vec3(0.0f, -700.0f, 0.0f);
    // The drag works against the very high start speed: pieces shoot up the screen, lose their
    // speed early and then flutter down under the gravity.
    def.drag = 2.4f;
    // Opaque for the first 80% of a piece's life, then fading out: one that lives 5 s fades during
    // its last second.
    def.colorOverLife = {{0.0f, Vec4(1.0f)}, {0.8f, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    def.sprite = platform::ParticleSprite::Square;
    return def;
}

// The coins the reward bursts into; they slow to a stop around it, and the coin flight takes them
// from there.
platform::ParticleSystemDef CoinBurst()
{
    platform::ParticleSystemDef def;
    def.maxParticles = 40;
    def.duration = 1.0f;
    def.looping = false;
    def.bursts = {{0.0f, 30}};
    def.space = platform::SimulationSpace::World;
    def.layer = platform::ParticleLayer::Interface;
    def.shape = platform::EmitShape::Sphere;
    def.radius = 20.0f;
    // Much longer than the system's own 1 s, since the coins have to be alive still when the coin
    // flight picks them up.
    def.startLifetime = 6.0f;
    def.startSpeed = {450.0f, 1000.0f};
    def.startSize = {60.0f, 78.0f};
    def.startColorA = Vec4(0.98f, 0.74f, 0.16f, 1.0f);
    def.startColorB = Vec4(1.0f, 0.84f, 0.3f, 1.0f);
    def.drag = 3.2f;
    def.sprite = platform::ParticleSprite::Coin;
    return def;
}

// Holds what the build steps share: the scene to place nodes in, the canvas to join them to, the
// name registry and the three picture sets. It is needed just while building; the nodes belong to
// the scene, and the canvas keeps plain pointers to them.
struct EndBuilder
{
    EndBuilder(platform::Scene& s, CanvasManager& c, platform::UiNames& n) : scene(s), canvas(c), names(n) {}

    platform::Scene& scene;
    CanvasManager& canvas;
    platform::UiNames& names;
    // The three picture sets are looked up from `scene`, and members are initialised in the order
    // they are declared, so `scene` has to stay above them.
    const sprites::InterfaceSprites& art = sprites::Interface(PictureDensity(scene));
    const sprites::LevelSprites& hud = sprites::Level(PictureDensity(scene));
    const sprites::EndSprites& end = sprites::End(PictureDensity(scene));

    Node& Object(Node& parent, const std::string& name, const std::string& known, Vec2 anchor, Vec2 offset,
                 Vec2 size, platform::ImagePtr look);
    Node& Ribbon(Node& parent, Vec2 anchor, Vec2 offset, platform::ImagePtr look, const char* text);
    void BuildWinScreen(Node& root);
    void BuildRays(Node& screen);
    void BuildReward(Node& screen);
    void BuildBalance(Node& screen);
    void BuildRoulette(Node& screen);
    void BuildConfetti(Node& screen);
    void BuildCoinBurst(Node& screen);
    void BuildLoseScreen(Node& root);
    void BuildReviveOffer(Node& popup);
    void BuildRetryOnly(Node& popup);
    /// A wide green button with a caption on the left and a coin and a price on the right.
    platform::TextLabel& PriceOn(Node& button, const char* caption);
};

// Places a node with a picture and registers the node itself under `known`, which can differ from
// its name in the tree: "Ray Glow" is registered as "scaleRay".
Node& EndBuilder::Object(Node& parent, const std::string& name, const std::string& known, Vec2 anchor,
                         Vec2 offset, Vec2 size, platform::ImagePtr look)
{
    Node& node = Place(scene, parent, name, anchor, offset, size);
    Picture(node, std::move(look));
    names.AddObject(known, node);
    return node;
}

Node& EndBuilder::Ribbon(Node& parent, Vec2 anchor, Vec2 offset, platform::ImagePtr look, const char* text)
{
    // Twice the ribbon picture's 500 by 130, which keeps its proportions.
    Node& ribbon = Place(scene, parent, "Title", anchor, offset, {1000.0f, 260.0f});
    Picture(ribbon, std::move(look));
    // Raised because the band sits above the middle of its picture: 8 px there, 16 units at this
    // size.
    Node& label = Place(scene, ribbon, "Text", Centre, {0.0f, 22.0f}, {800.0f, 160.0f});
    ShadowedLabel(scene, label, text, 76.0f, White, 5.0f);
    return ribbon;
}

// The rays, the glow, the sparkles and the stars are siblings under one small node at the stars'
// centre. Turning or scaling one of them leaves the others as they are, and the stars, placed
// last, stay in front.
void EndBuilder::BuildRays(Node& screen)
{
    Node& back = Place(scene, screen, "Rays Back", Centre, {0.0f, StarsY}, {1.0f, 1.0f});
    canvas.rays = &Object(back, "Rays", "rays", Centre, {0.0f, 0.0f}, {1500.0f, 1500.0f}, art.rays);
    canvas.rays->GetComponent<platform::UiImage>()->color = Vec4(1.0f, 1.0f, 1.0f, 0.6f);
    canvas.scaleRay =
        &Object(back, "Ray Glow", "scaleRay", Centre, {0.0f, 0.0f}, {950.0f, 950.0f}, end.rayGlow);
    canvas.scaleRay->SetLocalScale(Vec3(0.85f));
    canvas.scaleRay2 =
        &Object(back, "Sparkles", "scaleRay2", Centre, {0.0f, 0.0f}, {1000.0f, 1000.0f}, end.sparkles);
    Picture(Place(scene, back, "Stars", Centre, {0.0f, 10.0f}, {620.0f, 344.0f}), end.stars);
}

void EndBuilder::BuildReward(Node& screen)
{
    Node& plate = Place(scene, screen, "Reward", Centre, RewardAt, RewardSize);
    // With no picture the plate is a plain coloured box; a radius of half its height, 80 here,
    // turns its ends into half circles.
    Picture(plate, nullptr, Pill).cornerRadius = RewardSize.y * 0.5f;
    Picture(Place(scene, plate, "Coin", {0.0f, 0.5f}, {RewardCoinInset, 0.0f}, {150.0f, 150.0f}), art.coin);
    Node& amount = Place(scene, plate, "Amount", Centre, {55.0f, 0.0f}, {360.0f, RewardSize.y});
    // Empty until an amount is written through this pointer. BuildRoulette gives the same label to
    // the RouletteView.
    canvas.rewardText = &ShadowedLabel(scene, amount, "", 96.0f, Gold, 5.0f);
    names.Add("rewardText", *canvas.rewardText);
}

void EndBuilder::BuildBalance(Node& screen)
{
    Node& wallet = Place(scene, screen, "Balance", TopRight, BalanceAt, BalanceSize);
    Picture(wallet, nullptr, Pill).cornerRadius = BalanceSize.y * 0.5f;
    // Centred 4 units inside the plate's left edge and taller than the plate (112 against 92), so
    // the coin overhangs it.
    Node& coin = Place(scene, wallet, "Coin", {0.0f, 0.5f}, {4.0f, 0.0f}, {112.0f, 112.0f});
    Picture(coin, art.coin);
    // The coins fly into this coin while the balance beside it counts up.
    canvas.moneyPoint = &coin;
    Node& amount = Place(scene, wallet, "Money", Centre, {34.0f, 0.0f}, {170.0f, BalanceSize.y});
    canvas.endMoneyText = &ShadowedLabel(scene, amount, "", 54.0f, White, 4.0f);
    names.Add("endMoneyText", *canvas.endMoneyText);
}

// Builds the bar, its sectors and the cursor in the cursor's own coordinates, then the button that
// stops it, and fills in the RouletteView's fields. It reads canvas.rewardText, so BuildReward has
// to run first.
void EndBuilder::BuildRoulette(Node& screen)
{
    const float sweep = RouletteView::MaxCursor;
    Node& bar =
        Place(scene, screen, "Roulette", Centre, {0.0f, RouletteY}, {sweep + 2.0f * BarRim, BarHeight});
    // Scaling the whole bar keeps its children in unscaled units, so the sector limits and the
    // cursor's positions still match MaxCursor.
    bar.SetLocalScale(Vec3(RouletteScale, RouletteScale, 1.0f));
    Picture(bar, end.rouletteBar);
    auto& roulette = bar.AddComponent<RouletteView>();
    roulette.canvasManager = &canvas;
    roulette.rewardText = canvas.rewardText;

    // The sweep's length inside the rim: the cursor runs from its right end (x 0) to its left (x -sweep).
    Node& track = Place(scene, bar, "Track", Centre, {0.0f, 0.0f}, {sweep, BarHeight});
    const std::size_t count = std::size(sprites::RouletteSectors);
    for (std::size_t i = 0; i < count; ++i)
    {
        const int multiplier = sprites::RouletteSectors[i];
        // Sectors run left to right from -sweep. With a sweep of 700 each would be 100 wide: the
        // first from -700 to -600, the last from -100 to 0, where the cursor starts.
        const float min = -sweep + SectorWidth * float(i);
        const std::string at = "roulette.nums[" + std::to_string(i) + "].Num";
        // Anchored to the track's right edge, so the offset is the sector's middle in cursor
        // coordinates: -650 for the first one in a sweep of 700. The picture is a little larger
        // than the sector to let its glow lap over the edges.
        Node& light =
            Object(track, "Sector " + std::to_string(i + 1), at, Right, {min + SectorWidth * 0.5f, 0.0f},
                   {SectorWidth + 10.0f, BarHeight + 6.0f}, end.sectorLight);
        light.SetActive(false);
        // Placed after the sector's light, so the number stays readable when the light is on.
        Node& label = Place(scene, track, "Label " + std::to_string(i + 1), Right,
                            {min + SectorWidth * 0.5f, 2.0f}, {SectorWidth, BarHeight});
        ShadowedLabel(scene, label, "x" + std::to_string(multiplier), 58.0f, White, 4.0f);
        // Neighbours share a limit: one sector's upper end is the next one's lower end, which
        // leaves no gap for the cursor to stop in.
        roulette.nums.push_back(Numbers{multiplier, &light, min, min + SectorWidth});
    }
    // Placed after the sectors to pass over them. The anchor is the track's right edge again, so
    // the x offset is the cursor's position itself. Raised by 30, the pointer's tip comes 75 above
    // the bar's middle, just clear of its top edge at 72.
    roulette.cursor =
        &Object(track, "Cursor", "roulette.cursor", Right, {0.0f, 30.0f}, {90.0f, 230.0f}, end.cursor);

    // The press that stops it: "CLAIM" and the multiplier under the cursor in a badge.
    platform::Button& claim =
        WideButton(scene, screen, "Claim Button", {0.0f, ClaimY}, {640.0f, 180.0f}, hud.greenButton, nullptr);
    // The button is made without a caption of its own; this one sits left of the middle to leave
    // room for the badge.
    Node& caption = Place(scene, claim.GetNode(), "Caption", Centre, {-60.0f, 6.0f}, {400.0f, 180.0f});
    ShadowedLabel(scene, caption, "CLAIM", 76.0f, White, 5.0f);
    Node& badge = Place(scene, claim.GetNode(), "Badge", Right, {-95.0f, 8.0f}, {136.0f, 136.0f});
    Picture(badge, hud.countBadge);
    // "X2" fits the cursor's starting place: the sector at the right end has the multiplier 2.
    roulette.multiplierText = &Label(scene, badge, "X2", 54.0f, White);
    // The roulette and the canvas both keep this one button, so a change to its state made through
    // either shows in the other.
    roulette.adButton = &claim;
    canvas.adEndButton = &claim;
    names.Add("roulette.adButton", claim);
    names.Add("roulette.multiplierText", *roulette.multiplierText);
}

void EndBuilder::BuildConfetti(Node& screen)
{
    // From the two bottom corners, over the rays and under the screen's plates and buttons.
    Node& left = Place(scene, screen, "Confetti Left", {0.0f, 0.0f}, {80.0f, 300.0f}, {10.0f, 10.0f});
    left.AddComponent<platform::ParticleSystem>(Confetti(1.0f));
    Node& right = Place(scene, screen, "Confetti Right", {1.0f, 0.0f}, {-80.0f, 300.0f}, {10.0f, 10.0f});
    right.AddComponent<platform::ParticleSystem>(Confetti(-1.0f));
    canvas.confettiEffect = &left;
    canvas.confettiEffect1 = &right;
    // Inactive from the start, so that opening the win screen does not by itself show confetti.
    for (Node* confetti : {&left, &right})
        confetti->SetActive(false);
    names.AddObject("confettiEffect", left);
    names.AddObject("confettiEffect1", right);
}

void EndBuilder::BuildCoinBurst(Node& screen)
{
    // Over everything: the coins burst from the reward's coin and fly to the balance.
    const Vec2 coinAt{RewardAt.x - RewardSize.x * 0.5f + RewardCoinInset, RewardAt.y};
    Node& coins = Place(scene, screen, "Coin Burst", Centre, coinAt, {150.0f, 150.0f});
    // The canvas keeps both the particle system and its node: one to reach the coins, the other to
    // switch the effect on and off.
    canvas.moneyParticles = &coins.AddComponent<platform::ParticleSystem>(CoinBurst());
    canvas.moneyEffect = &coins;
    coins.SetActive(false);
    names.AddObject("moneyEffect", coins);
}

// Builds from back to front: the cover, the rays, the confetti, the plates and buttons, and last
// the coin burst. Moving a call changes what is drawn over what.
void EndBuilder::BuildWinScreen(Node& root)
{
    canvas.winScreen = &Screen(scene, root, "Win Screen");
    names.Add("winScreen", *canvas.winScreen);
    Node& screen = canvas.winScreen->GetNode();
    Picture(Fill(scene, screen, "Dim"), nullptr, Dim);
    BuildRays(screen);
    BuildConfetti(screen);
    Ribbon(screen, Centre, {0.0f, TitleY}, end.winRibbon, "LEVEL COMPLETE");
    BuildReward(screen);
    BuildBalance(screen);
    BuildRoulette(screen);
    canvas.continueButton = &WideButton(scene, screen, "Continue Button", {0.0f, ContinueY}, {520.0f, 150.0f},
                                        hud.blueButton, "CONTINUE");
    names.Add("continueButton", *canvas.continueButton);
    BuildCoinBurst(screen);
}

// Returns the empty price label for the caller to keep. Across a button of ReviveSize, 300 to each
// side of the middle, the caption takes -280 to 20, the coin 22 to 118 and the price about 115 to
// 265.
platform::TextLabel& EndBuilder::PriceOn(Node& button, const char* caption)
{
    Node& text = Place(scene, button, "Caption", Centre, {-130.0f, 6.0f}, {300.0f, ReviveSize.y});
    ShadowedLabel(scene, text, caption, 64.0f, White, 5.0f);
    Picture(Place(scene, button, "Coin", Centre, {70.0f, 6.0f}, {96.0f, 96.0f}), art.coin);
    Node& price = Place(scene, button, "Price", Centre, {190.0f, 6.0f}, {150.0f, ReviveSize.y});
    return ShadowedLabel(scene, price, "", 64.0f, White, 5.0f);
}

// The loss popup's content when one more box can be bought: a preview, the offer and the priced
// button, all under one node so that they show or hide together.
void EndBuilder::BuildReviveOffer(Node& popup)
{
    Node& offer = Fill(scene, popup, "With Revive");
    canvas.withRevive = &offer;
    names.AddObject("withRevive", offer);
    Node& glow = Place(scene, offer, "Preview", Centre, {0.0f, OfferY}, {360.0f, 360.0f});
    Picture(glow, hud.previewGlow);
    Picture(Place(scene, glow, "Box", Centre, {0.0f, 0.0f}, {230.0f, 230.0f}), hud.container);
    Node& text = Place(scene, offer, "Offer", Centre, {0.0f, OfferTextY}, {780.0f, 130.0f});
    Label(scene, text, "Open one more box\nand keep going!", 50.0f, Ink, false);

    platform::Button& revive =
        WideButton(scene, offer, "Revive Button", {0.0f, ReviveY}, ReviveSize, hud.greenButton, nullptr);
    canvas.reviveButton = &revive;
    canvas.reviveText = &PriceOn(revive.GetNode(), "REVIVE");
    names.Add("reviveButton", revive);
    names.Add("reviveText", *canvas.reviveText);

    // Greys the button out while the coins are short.
    Node& cover = Blocking(Place(scene, offer, "Block Revive", Centre, {0.0f, ReviveY}, ReviveSize));
    Picture(cover, hud.greyButton);
    // The cover hides the button's own caption and price, so it repeats them. The price therefore
    // has two labels, and both have to be given the same value.
    canvas.reviveBlockText = &PriceOn(cover, "REVIVE");
    cover.SetActive(false);
    canvas.blockRevive = &cover;
    names.AddObject("blockRevive", cover);
    names.Add("reviveBlockText", *canvas.reviveBlockText);
}

// The alternative to the revive offer. Both fill the same popup and their pictures and texts
// overlap, so they are meant to be shown one at a time.
void EndBuilder::BuildRetryOnly(Node& popup)
{
    Node& only = Fill(scene, popup, "Only Reload");
    canvas.onlyReload = &only;
    names.AddObject("onlyReload", only);
    // The wait row, full.
    Node& row = Place(scene, only, "Full Row", Centre, {0.0f, OfferY - 50.0f}, {720.0f, 160.0f});
    const char* colors[] = {"Red", "Blue", "Yellow", "Green", "Purple"};
    for (int i = 0; i < 5; ++i)
    {
        // Centres at -280, -140, 0, 140 and 280, with 10 units between slots; the outer edges at
        // 345 stay inside the row's half width of 360.
        Node& slot = Place(scene, row, "Slot " + std::to_string(i + 1), Centre, {float(i - 2) * 140.0f, 0.0f},
                           {130.0f, 130.0f});
        Picture(slot, end.waitSlot);
        // The names in `colors` are keys of the screw pictures; `at` throws for one that is not
        // there.
        Picture(Place(scene, slot, "Screw", Centre, {0.0f, 4.0f}, {96.0f, 96.0f}), art.screws.at(colors[i]));
    }
    Node& text = Place(scene, only, "Offer", Centre, {0.0f, OfferTextY - 80.0f}, {780.0f, 130.0f});
    Label(scene, text, "No box is left to open.\nGive it another go!", 50.0f, Ink, false);
}

void EndBuilder::BuildLoseScreen(Node& root)
{
    canvas.loseScreen = &Screen(scene, root, "Lose Screen");
    names.Add("loseScreen", *canvas.loseScreen);
    Node& screen = canvas.loseScreen->GetNode();
    Picture(Fill(scene, screen, "Dim"), nullptr, Dim);
    Node& popup = Place(scene, screen, "Lose Popup", Centre, LossPopupAt, LossPopupSize);
    Panel(scene, popup, Paper);
    canvas.popup = &popup;
    names.AddObject("popup", popup);
    // Centred 90 above the popup's top edge, so most of the ribbon stands out over it.
    Ribbon(popup, Top, {0.0f, 90.0f}, end.lossRibbon, "OUT OF SPACE");

    Node& why = Place(scene, popup, "Why", Top, {0.0f, -170.0f}, {780.0f, 80.0f});
    Label(scene, why, "The wait row is full!", 52.0f, Ink, false);
    // How far the player got: the screw counter as it stood.
    Node& counter = Place(scene, popup, "Screw Counter", Top, {0.0f, -280.0f}, {330.0f, 96.0f});
    Picture(counter, nullptr, Pill).cornerRadius = 48.0f;
    Picture(Place(scene, counter, "Screw", {0.0f, 0.5f}, {40.0f, 0.0f}, {88.0f, 88.0f}),
            art.screws.at("Yellow"));
    Node& count = Place(scene, counter, "Count", Centre, {36.0f, 0.0f}, {240.0f, 96.0f});
    canvas.loseInfoText = &ShadowedLabel(scene, count, "", 58.0f, White, 4.0f);
    names.Add("loseInfoText", *canvas.loseInfoText);

    BuildReviveOffer(popup);
    BuildRetryOnly(popup);
    // A child of the popup itself and not of either offer, so it is there with both. Its top at
    // -395 leaves 20 units below the revive button, which ends at -375.
    canvas.retryButton = &WideButton(scene, popup, "Retry Button", {0.0f, RetryY}, {600.0f, 150.0f},
                                     hud.orangeButton, "RETRY");
    names.Add("retryButton", *canvas.retryButton);
}
} // namespace

// Call it once per canvas: each call builds new nodes and points the canvas's fields at them.
// Those pointers are good for as long as the nodes under `root` exist.
void BuildLevelEndScreens(platform::Scene& scene, Node& root, CanvasManager& canvas, platform::UiNames& names)
{
    EndBuilder builder(scene, canvas, names);
    builder.BuildWinScreen(root);
    builder.BuildLoseScreen(root);
}

} // namespace boltworks
