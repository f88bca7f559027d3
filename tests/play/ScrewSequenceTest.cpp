// The screw sequences in a built level: a freed screw backing out and flying
// to its slot, a waiting screw lifted out first, the shake of a blocked screw,
// the drop of an emptied bolt, haptics.

#include "anim/KinevoExtension.h"
#include "meta/KeyConstants.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::KinevoExtension;
using boltworks::SoundType;
using platform::Vec3;

// One Red box open; Blue screws have no box and go to the wait row.
boltworks::LevelFile RedAndBlue()
{
    // The closing 1 keeps a single box open. With a second one open, Blue would have a box and its
    // screws would not wait.
    return PlateLevel({FrontBolt("Red", -0.2f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red}),
                       FrontBolt("Blue", 0.2f, 0.0f, {ColorType::Blue, ColorType::Blue, ColorType::Blue})},
                      1);
}

// The parameter is the frame rate. The same moments in seconds must hold at each rate, so the test
// counts its steps through Frames.
class FreedScrewAtFrameRate : public PlayFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(FreedScrewAtFrameRate, BacksOutIsPlacedAfterTheLiftAndRestsInItsSlot)
{
    frameTime = 1.0f / static_cast<float>(GetParam());
    Load(RedAndBlue());
    boltworks::ScrewView& screw = Screw("Red", 2);
    boltworks::SlotView& slot = *Box(0).slots[0];

    Tap("Red");
    const int tap = frame;
    // Checked before any further step: the screw leaves its bolt in the tap's own frame, ahead of
    // the lift.
    EXPECT_EQ(screw.GetNode().Parent(), Level().GarbageCollector);
    // The lift takes 0.3 s. The slot must still be empty on the frame before it ends and hold the
    // screw on the frame it ends, which pins the handover to one frame.
    Step(Frames(0.3f) - 1);
    EXPECT_EQ(slot.TempScrew, nullptr);
    Step();
    EXPECT_EQ(slot.TempScrew, &screw);
    EXPECT_EQ(screw.GetNode().Layer(), runtime.GetLayers().NameToLayer("Fly"));

    Step(Frames(1.1f));
    // Compares the frames recorded for the sound, so it can be checked long after the landing. The
    // one-element list also rules out a second landing sound. At 60 frames a second it is 48
    // frames after the tap.
    EXPECT_EQ(FramesOf(SoundType::ScrewDown), std::vector<int>{tap + Frames(0.8f)});
    EXPECT_EQ(screw.GetNode().Layer(), runtime.GetLayers().NameToLayer("Containers"));
    ExpectNear(screw.GetNode().Position(), RestingPlace(slot));
    ExpectNear(screw.GetNode().LocalScale(), Vec3(KinevoExtension::ScrewSlotScale));
}

INSTANTIATE_TEST_SUITE_P(Hz, FreedScrewAtFrameRate, ::testing::Values(30, 60, 120, 240));

class ScrewMotion : public PlayFixture
{
protected:
    // Blue screws, one in each of the first wait slots, landed.
    void LoadWithWaitingScrews(int count)
    {
        // No box is open for Blue, so each tap sends the bolt's top screw to the wait row. The
        // bolt has three screws, which limits count to 3. The sounds of this setup are cleared so
        // that a test hears only its own.
        Load(RedAndBlue());
        for (int i = 0; i < count; ++i)
            Tap("Blue");
        Settle();
        heard.clear();
    }
};

TEST_F(ScrewMotion, ScrewLeavingAWaitSlotIsLiftedOutFirstOneSentFromABoltIsNot)
{
    // Times are in seconds from the start of the animation; an empty screwUpAt means that no
    // lifting sound may be heard.
    struct Case
    {
        const char* name;
        bool isWait;
        std::optional<float> screwUpAt;
        float screwDownAt;
    };
    // Both screws really start in a wait slot; only the flag passed on differs. The lift accounts
    // for the later landing: 0.8 s against 0.5 s.
    const Case cases[] = {
        {"from a bolt", false, std::nullopt, 0.5f},
        {"from a wait slot it landed in", true, 0.0f, 0.8f},
    };
    LoadWithWaitingScrews(2);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        heard.clear();
        ASSERT_NE(WaitSlot(static_cast<int>(i)).TempScrew, nullptr);
        boltworks::ScrewView& screw = *WaitSlot(static_cast<int>(i)).TempScrew;
        // Case i uses wait slot i and box slot i, so both cases share one level without meeting.
        // The animation is called directly, which is how a Blue screw can be sent to the Red box.
        boltworks::SlotView& slot = *Box(0).slots[i];
        ASSERT_EQ(screw.GetNode().Layer(), runtime.GetLayers().NameToLayer("Containers"));
        KinevoExtension::ScrewDownAnim(screw, slot, c.isWait, Recorder());
        // The call is made between steps, so the animation's first frame is the next one. A tap,
        // by contrast, is counted from its own frame.
        const int start = frame + 1;
        Step(Frames(c.screwDownAt + KinevoExtension::ScrewDownTime) + 1);

        std::vector<int> screwUp;
        if (c.screwUpAt) screwUp.push_back(start + Frames(*c.screwUpAt));
        EXPECT_EQ(FramesOf(SoundType::ScrewUp), screwUp);
        EXPECT_EQ(FramesOf(SoundType::ScrewDown), std::vector<int>{start + Frames(c.screwDownAt)});
        ExpectNear(screw.GetNode().Position(), RestingPlace(slot));
    }
}

TEST_F(ScrewMotion, BlockedScrewShakesSparksAndComesBackToRest)
{
    const auto blocked = FrontBolt("Blocked", 0.0f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red});
    auto level = PlateLevel({blocked});
    level.Parts.push_back(BlockerInFrontOf(blocked));
    Load(level);
    boltworks::ScrewView& screw = Screw("Blocked", 2);
    const platform::Node& node = screw.GetNode();
    const platform::Quat startRotation = node.LocalRotation();

    Tap("Blocked");
    const int tap = frame;
    // While this flag is set, another tap on the screw starts neither a second shake nor a second
    // spark.
    ASSERT_TRUE(screw.IsBlockAnim);
    Step(Frames(0.2f));
    // At 0.2 s the screw stands pushed out along its own z axis by the full offset.
    ExpectNear(node.LocalPosition(), screw.LocalPos + Vec3(0, 0, KinevoExtension::BlockBoltOffset));

    // The spark appears at 0.8 s, when the screw is back at its resting position. At 60 frames a
    // second 12 of the 48 frames are spent, leaving 36.
    Step(Frames(0.8f) - (frame - tap));
    const boltworks::Spark& spark = Level().effects.at(0);
    ASSERT_NE(spark.Effect, nullptr);
    EXPECT_TRUE(spark.Effect->ActiveSelf());
    EXPECT_EQ(spark.Effect->Parent(), &node);
    ExpectNear(spark.Effect->LocalPosition(), Vec3(0, 0, -0.02f));
    ExpectNear(node.LocalPosition(), screw.LocalPos);

    // Stops one frame before 1.6 s, so that the next step shows the shake and the spark ending
    // together.
    Step(Frames(1.6f) - (frame - tap) - 1);
    EXPECT_TRUE(screw.IsBlockAnim);
    EXPECT_TRUE(spark.IsBusy);
    Step();
    EXPECT_FALSE(screw.IsBlockAnim);
    EXPECT_FALSE(spark.IsBusy);
    EXPECT_FALSE(spark.Effect->ActiveSelf());
    ExpectNear(node.LocalPosition(), screw.LocalPos);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(node.LocalRotation(), startRotation)), 1.0f, 1e-4f);
    EXPECT_FALSE(screw.IsHide);
}

TEST_F(ScrewMotion, EmptiedBoltDropsAsAFreeBodyAfterItsLastScrewIsHandedOn)
{
    // Green gives the level its one box, so it does not end at once.
    Load(
        PlateLevel({FrontBolt("Single", 0.0f, 0.0f, {ColorType::Red}),
                    FrontBolt("Green", 0.2f, 0.0f, {ColorType::Green, ColorType::Green, ColorType::Green})}));
    boltworks::BoltManager& bolt = Bolt("Single");
    platform::Node& node = bolt.GetNode();
    // Taken before the tap, because the bolt is moved to another parent later on.
    const platform::Node* model = node.Parent();

    Tap("Single");
    EXPECT_FALSE(bolt.IsHide);
    // The bolt counts as hidden once its last screw is handed to a slot at the end of the 0.3 s
    // lift, not at the tap.
    Step(Frames(0.3f));
    EXPECT_TRUE(bolt.IsHide);
    // The drop comes 0.4 s after that. Until then the bolt stays on the model with a trigger
    // collider; in the next step it changes parent, turns solid and gets a body that physics
    // moves.
    Step(Frames(0.4f) - 1);
    EXPECT_EQ(node.Parent(), model);
    EXPECT_TRUE(node.GetComponent<platform::BoxCollider>()->isTrigger);
    Step();
    EXPECT_EQ(node.Parent(), Level().GarbageCollector);
    EXPECT_FALSE(node.GetComponent<platform::BoxCollider>()->isTrigger);
    const auto* body = node.GetComponent<platform::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);

    const float y = node.Position().y;
    Step(20);
    EXPECT_LT(node.Position().y, y - 0.05f);
}

TEST_F(ScrewMotion, ImpactsOnlyWithVibrationOnSoundsAlways)
{
    struct Case
    {
        const char* name;
        std::optional<int> vibration;
        std::vector<platform::Impact> impacts;
    };
    // The unset case has to come first: the later ones store the setting, and nothing in the loop
    // removes it again.
    const Case cases[] = {
        {"never stored", std::nullopt, {}},
        {"off", 0, {}},
        {"on", 1, {platform::Impact::Medium, platform::Impact::Heavy}},
    };
    // Two screws of each colour never fill a box; Green gives the level its one box.
    const ColorType colors[] = {ColorType::Red, ColorType::Blue, ColorType::Yellow};
    std::vector<boltworks::BoltData> bolts{
        FrontBolt("Green", 0.3f, 0.0f, {ColorType::Green, ColorType::Green, ColorType::Green})};
    std::vector<boltworks::PartData> blockers;
    for (int i = 0; i < 3; ++i)
    {
        const float x = -0.2f + 0.2f * static_cast<float>(i);
        bolts.push_back(FrontBolt("Free" + std::to_string(i), x, 0.1f, {colors[i]}));
        bolts.push_back(FrontBolt("Blocked" + std::to_string(i), x, -0.1f, {colors[i]}));
        // bolts.back() is the blocked bolt just added, so the blocker must be built before another
        // bolt is pushed.
        blockers.push_back(BlockerInFrontOf(bolts.back()));
    }
    auto level = PlateLevel(bolts, 1, 8);
    level.Parts.insert(level.Parts.end(), blockers.begin(), blockers.end());
    Load(level);

    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.vibration) runtime.GetSettings().SetInt(boltworks::KeyConstants::Vibration, *c.vibration);
        Haptics().played.clear();
        heard.clear();
        // Each case has its own pair of bolts, so screws taken in earlier cases do not matter.
        Tap("Free" + std::to_string(i));
        Tap("Blocked" + std::to_string(i));
        Settle();
        EXPECT_EQ(Haptics().played, c.impacts);
        std::vector<SoundType> types;
        for (const Heard& h : heard)
            types.push_back(h.type);
        // The blocked screw sounds in its tap's frame, while the free one lands 0.8 s after its
        // own tap. The first ScrewDown is therefore the blocked screw's and the second the
        // landing.
        EXPECT_EQ(types,
                  (std::vector<SoundType>{SoundType::ScrewUp, SoundType::ScrewDown, SoundType::ScrewDown}));
    }
}

} // namespace
} // namespace play
