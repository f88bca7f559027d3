// The level's heads-up display through the real scene and its input phase:
// what the first frame shows, the level strip, the two toggles, the zoom
// slider and its pinch, and presses that begin on the interface never
// reaching the board or the model.

#include "model/ModelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "tests/play/HudFixture.h"

namespace play
{
namespace
{

using boltworks::AbilityType;
using boltworks::KeyConstants;
using platform::InputEvent;
using platform::Vec2;

// Three Red and three Blue screws make the six that the "6/6" counter expects. Stacks are listed
// innermost first, so index 2 is the outer screw, the one a tap on the bolt takes; the tests look
// at Screw("Left", 2) to learn whether a press got through.
boltworks::LevelFile TwoBolts()
{
    return PlateLevel({FrontBolt("Left", -0.15f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red}),
                       FrontBolt("Right", 0.15f, 0.0f, {ColorType::Blue, ColorType::Blue, ColorType::Blue})});
}

class Hud : public HudFixture
{
protected:
    platform::Slider& Zoom() { return *Canvas().zoomSlider; }
    platform::Quat Turn() { return Level().modelManager->GetNode().Rotation(); }
    /// Degrees the model has turned since `from`.
    float TurnedSince(const platform::Quat& from)
    {
        // The product is the rotation leading from `from` to the present one, so its angle is the
        // size of the turn about whatever axis it took. glm gives radians.
        return glm::degrees(glm::angle(Turn() * glm::inverse(from)));
    }
    /// Holds `points` as touches 0, 1, ... for one frame, lifting the rest.
    void Touches(const std::vector<Vec2>& points)
    {
        // Runs to the larger of the two counts, so that new touches and lifted ones both get their
        // event. With three held and two given, 0 and 1 move and 2 is lifted.
        for (std::size_t i = 0; i < std::max(points.size(), held.size()); ++i)
        {
            const int id = static_cast<int>(i);
            // Asked first because `points` may be the shorter list; the bound of the loop then
            // guarantees that held[i] exists.
            if (i >= points.size())
                runtime.GetInput().Queue(InputEvent::TouchUp(id, held[i]));
            else if (i >= held.size())
                runtime.GetInput().Queue(InputEvent::TouchDown(id, points[i]));
            else
                runtime.GetInput().Queue(InputEvent::TouchMove(id, points[i]));
        }
        // Kept for the next call, which tells a down from a move by it. An empty `points` lifts
        // every touch and leaves nothing held.
        held = points;
        Step();
    }
    // Where each touch was last put, its index being the touch id. It has to agree with the events
    // already queued, or a finger would go down twice or move without being down.
    std::vector<Vec2> held;

    /// Builds `level` as entry `place` of a list of seven ("Level 1" ... with icons "icon1" ...; -1: the
    /// list lacks it).
    void LoadInListOfSeven(const boltworks::LevelFile& level, int place)
    {
        std::vector<boltworks::LevelData> list;
        for (int i = 0; i < 7; ++i)
        {
            boltworks::LevelData entry;
            // A `place` of -1 equals no `i`, so all seven entries keep their own names and none is
            // given the level's.
            entry.SceneName = i == place ? level.Name : "Level " + std::to_string(i + 1);
            auto icon = std::make_shared<platform::Image>();
            icon->name = "icon" + std::to_string(i + 1);
            entry.Icon = icon;
            list.push_back(entry);
        }
        // Both lists are set before Load, so the scene is built with the seven entries in place.
        content.levelController->levels = list;
        content.levelController->gameLevels.clear();
        Load(level);
    }
};

TEST_F(Hud, FirstFrameShowsTheTitleCoinsCounterAndStoredSettings)
{
    // The settings are stored before the load because the first frame is what must show them.
    Store(KeyConstants::FakeLevel, 7);
    Store(KeyConstants::Money, 1234);
    Store(KeyConstants::Audio, 1);
    Store(KeyConstants::Vibration, 0);
    LoadWith(TwoBolts());
    EXPECT_EQ(Text("levelTexts[0]"), "LEVEL 7") << "the number as stored";
    EXPECT_EQ(Text("moneyText"), "1234");
    EXPECT_EQ(Text("screwText"), "6/6");
    EXPECT_TRUE(Shown("audioOn"));
    EXPECT_FALSE(Shown("vibrationOn"));
    EXPECT_TRUE(Level().AudioManager->mainMusic->IsOn());
    // Called directly with numbers unlike the level's own: the remaining count goes before the
    // slash, and zero is written out as a digit.
    Canvas().SetScrewText(0, 35);
    EXPECT_EQ(Text("screwText"), "0/35");
    EXPECT_NEAR(Zoom().Value(), 0.5f, 1e-6f) << "where the level's framing starts";
}

TEST_F(Hud, LevelStripShowsTheGroupOfFiveHoldingTheCurrentLevel)
{
    struct Case
    {
        // Counted from 0, while the icon names count from 1: level 3 is "icon4".
        int level;
        std::vector<std::string> sprites;
        // The place within the group of five, not within the list: level 6 is the second of its
        // group, so 1.
        int current;
    };
    // Seven levels: the second group holds only two, and the icons after it keep the placeholder.
    const Case cases[] = {
        {0, {"icon1", "icon2", "icon3", "icon4", "icon5"}, 0},
        {3, {"icon1", "icon2", "icon3", "icon4", "icon5"}, 3},
        {6, {"icon6", "icon7", "iconPlaceholder", "iconPlaceholder", "iconPlaceholder"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        Store(KeyConstants::Level, c.level);
        const boltworks::LevelFile level = TwoBolts();
        LoadInListOfSeven(level, c.level);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Canvas().levelsIcon[i]->image->name, c.sprites[i]) << "icon " << i;
        // The current level is marked by position: backIcon has to lie centred on that icon.
        EXPECT_EQ(CentreOf("backIcon"), CentreOf("levelsIcon[" + std::to_string(c.current) + "]"));
    }
}

TEST_F(Hud, TitleAndStripFollowTheLevelInPlay)
{
    struct Case
    {
        const char* what;
        int place; // of the level in play in the list of seven; -1: not in the list
        int storedLevel;
        int fakeLevel;
        std::string title;
        std::string firstIcon;
        int marked; // the strip's marked icon; -1: none
    };
    // The stored fake number is the title when the level in play is the stored current one and
    // that number is not 0. Otherwise the title is the place in the list plus one: place 6 gives
    // "LEVEL 7" although 1 is stored. A level outside the list shows its own name in capitals, and
    // the strip then has no mark.
    const Case cases[] = {
        {"the current level", 0, 0, 7, "LEVEL 7", "icon1", 0},
        {"the current level on fresh data", 0, 0, 0, "LEVEL 1", "icon1", 0},
        {"another level of the list", 6, 0, 1, "LEVEL 7", "icon6", 1},
        {"another level on fresh data", 3, 0, 0, "LEVEL 4", "icon1", 3},
        {"a level outside the list", -1, 2, 3, "TOWER TEST 2", "icon1", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Store(KeyConstants::Level, c.storedLevel);
        Store(KeyConstants::FakeLevel, c.fakeLevel);
        boltworks::LevelFile level = TwoBolts();
        // Unlike any "Level 1" to "Level 7", so with place -1 the list truly holds no entry of
        // this name.
        level.Name = "Tower test 2";
        LoadInListOfSeven(level, c.place);
        EXPECT_EQ(Text("levelTexts[0]"), c.title);
        EXPECT_EQ(Canvas().levelsIcon[0]->image->name, c.firstIcon);
        EXPECT_EQ(Shown("backIcon"), c.marked >= 0);
        if (c.marked >= 0)
        {
            EXPECT_EQ(CentreOf("backIcon"), CentreOf("levelsIcon[" + std::to_string(c.marked) + "]"));
        }
        EXPECT_EQ(Stored(KeyConstants::Level), c.storedLevel) << "the stored progress stays where it was";
    }
}

TEST_F(Hud, TogglesFlipTheirStoredSettingAndTheMusicFollowsTheSound)
{
    struct Case
    {
        const char* button;
        const char* key;
        const char* mark;
        int stored;
        int afterPress;
    };
    const Case cases[] = {
        {"audioButton", KeyConstants::Audio, "audioOn", 1, 0},
        {"audioButton", KeyConstants::Audio, "audioOn", 0, 1},
        // Only 1 reads as on to a toggle: its first press stores 1.
        {"audioButton", KeyConstants::Audio, "audioOn", 2, 1},
        {"vibrationButton", KeyConstants::Vibration, "vibrationOn", 1, 0},
        {"vibrationButton", KeyConstants::Vibration, "vibrationOn", 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.stored));
        Store(c.key, c.stored);
        LoadWith(TwoBolts());
        // For a stored 2 the mark is off, which is why that row's first press turns it on.
        EXPECT_EQ(Shown(c.mark), c.stored == 1);
        TapButton(c.button);
        EXPECT_EQ(Stored(c.key), c.afterPress);
        EXPECT_EQ(Shown(c.mark), c.afterPress == 1);
        // Made a string because comparing two char pointers would compare addresses, not text.
        if (std::string(c.key) == KeyConstants::Audio)
        {
            EXPECT_EQ(Level().AudioManager->mainMusic->IsOn(), c.afterPress != 0);
        }
        TapButton(c.button);
        // Back means the other of 0 and 1, not the value first stored: the row starting at 2 goes
        // to 1 and then to 0.
        EXPECT_EQ(Stored(c.key), c.afterPress == 1 ? 0 : 1) << "a second press flips it back";
        // Neither press on a button may also have counted as a tap on the bolt.
        EXPECT_FALSE(Screw("Left", 2).IsHide);
    }
}

TEST_F(Hud, PinchOfExactlyTwoFingersMovesTheZoomByTheChangeOfTheirDistance)
{
    struct Case
    {
        const char* name;
        std::vector<Vec2> from, to;
        float change;
        bool interactableDuring;
    };
    // The slider moves 0.0025 for each pixel of change in distance. From 140 to 240 apart is 100
    // more, so 0.25; from 140 to 80 is 60 less, so -0.15. In the three-finger row the first two
    // fingers alone spread by 100, so a pinch that merely ignored the third would show up as 0.25.
    const Case cases[] = {
        {"one finger", {{100, 500}}, {{300, 500}}, 0.0f, true},
        {"three fingers",
         {{100, 500}, {300, 500}, {200, 300}},
         {{50, 500}, {350, 500}, {200, 200}},
         0.0f,
         true},
        {"two fingers apart by 100 more", {{200, 500}, {340, 500}}, {{150, 500}, {390, 500}}, 0.25f, false},
        {"two fingers the same distance apart",
         {{200, 500}, {340, 500}},
         {{240, 540}, {380, 540}},
         0.0f,
         false},
        {"two fingers closer by 60", {{200, 500}, {340, 500}}, {{230, 500}, {310, 500}}, -0.15f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadWith(TwoBolts());
        const float before = Zoom().Value();
        const platform::Vec3 target = Level().targetModelPos;
        // The first frame puts the fingers down and sets the distance to measure from; the second
        // one makes the change.
        Touches(c.from);
        Touches(c.to);
        EXPECT_NEAR(Zoom().Value(), before + c.change, 1e-4f);
        EXPECT_EQ(Zoom().interactable, c.interactableDuring);
        // Holds both ways: a pinch that leaves the slider where it was must leave the model's
        // target exactly equal too.
        EXPECT_EQ(Level().targetModelPos != target, c.change != 0.0f) << "the model follows the slider";
        Touches({});
        Step();
        EXPECT_TRUE(Zoom().interactable);
        held.clear();
    }
}

TEST_F(Hud, DraggingTheSliderZoomsAndNeverTurnsTheModel)
{
    LoadWith(TwoBolts());
    const platform::Rect track = Zoom().PixelRect();
    const platform::Quat turn = Turn();
    Press(track.Center());
    // One pixel inside the track's upper end, so the pointer is still on the slider and the value
    // comes close to its top.
    runtime.GetInput().Queue(InputEvent::PointerMove(Vec2(track.Center().x, track.Max().y - 1.0f)));
    Step();
    EXPECT_GT(Zoom().Value(), 0.95f);
    // The same press now leaves the track and crosses the board without being released, which is
    // where a drag could be mistaken for turning the model.
    runtime.GetInput().Queue(InputEvent::PointerMove(BoltPixel("Left")));
    Step();
    Release(BoltPixel("Left"));
    // Extra frames, so that a turn begun late or eased in would show before the angle is measured.
    Step(5);
    EXPECT_LT(TurnedSince(turn), 0.01f);
    EXPECT_FALSE(Screw("Left", 2).IsHide) << "the release over a bolt belonged to the slider";
}

TEST_F(Hud, PressThatBeginsOnTheInterfaceNeverTapsTheBoardNorTurnsTheModel)
{
    struct Case
    {
        const char* name;
        /// The interface node moved over the bolt, or none.
        const char* cover;
        bool takes;
    };
    // The uncovered row is the control: it proves that this pixel does take the screw and that
    // this drag does turn the model, so the other rows fail to do so because of the cover.
    const Case cases[] = {
        {"nothing over the bolt", nullptr, true},
        {"the screw counter over it", "Screw Counter", false},
        {"a booster the level does not offer over it", "Magnet Booster", false},
        {"the coin balance over it", "Wallet", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadWith(TwoBolts());
        // Read before the cover is moved, and used for both the cover and the drag, so that they
        // meet at the same pixel.
        const Vec2 bolt = BoltPixel("Left");
        if (c.cover) CoverPixel(c.cover, bolt);
        Step();
        Tap("Left");
        EXPECT_EQ(Screw("Left", 2).IsHide, c.takes);

        // A drag from there across the screen turns the model only when it began on the board.
        const platform::Quat turn = Turn();
        Press(bolt);
        for (int i = 1; i <= 10; ++i)
        {
            // Ten moves of 20 pixels, one a frame, end 200 pixels to the right, where the release
            // follows.
            runtime.GetInput().Queue(InputEvent::PointerMove(bolt + Vec2(20.0f * float(i), 0.0f)));
            Step();
        }
        Release(bolt + Vec2(200.0f, 0.0f));
        const float turned = TurnedSince(turn);
        EXPECT_EQ(turned > 1.0f, c.takes) << turned;
    }
}

} // namespace
} // namespace play
