// The effects around a screw's motion in a built level: a blocked tap's spark
// burst, the trail of a flying screw and its way back to the pool, and the
// squash of a landing screw on the tween clock at several frame rates.

#include <algorithm>
#include <vector>

#include "anim/KinevoExtension.h"
#include "anim/ScrewEffects.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::KinevoExtension;
using boltworks::ScrewTrails;
using platform::ParticleSystem;
using platform::Vec3;
namespace screw_effects = boltworks::screw_effects;

// The single bolt carries three red screws, numbered from the bottom, so index 2 is the top one
// that the first tap takes.
boltworks::LevelFile OneRedBolt()
{
    return PlateLevel({FrontBolt("Red", 0.0f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red})}, 1);
}

class ScrewEffects : public PlayFixture
{
protected:
    // Finds the trails through the loaded level's scene, so Load must have run first. EXPECT is
    // used since the ASSERT macros need a function that returns void.
    ScrewTrails& Trails()
    {
        ScrewTrails* trails = ScrewTrails::Of(Level().GetScene());
        EXPECT_NE(trails, nullptr);
        return *trails;
    }
};

TEST_F(ScrewEffects, BlockedTapBurstsSparksOffTheScrewThatFadeBeforeTheSparkGoesBack)
{
    const auto blocked = FrontBolt("Blocked", 0.0f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red});
    auto level = PlateLevel({blocked});
    level.Parts.push_back(BlockerInFrontOf(blocked));
    Load(level);
    const platform::Node& screw = Screw("Blocked", 2).GetNode();

    Tap("Blocked");
    const int tap = frame;
    // The spark is switched on 0.8 s after the tap, and two more frames give its emitter time to
    // burst.
    Step(Frames(0.8f) + 2);
    const boltworks::Spark& spark = Level().effects.at(0);
    ASSERT_NE(spark.Effect, nullptr);
    const auto* emitter = spark.Effect->GetComponent<ParticleSystem>();
    ASSERT_NE(emitter, nullptr);
    ASSERT_GE(emitter->ParticleCount(), 20);
    // They fly off the screw's face, out of the model towards the camera.
    Vec3 heading(0.0f);
    // Single sparks may fly sideways, so their velocities are summed and the direction of the sum
    // is judged. A dot product above 0.5 keeps it within 60 degrees of the screw's forward axis.
    for (const platform::Particle& p : emitter->Particles())
        heading += p.velocity;
    EXPECT_GT(glm::dot(glm::normalize(heading), screw.Forward()), 0.5f);

    // Runs to one frame before 1.6 s after the tap, taking off the frames already spent. At 60
    // frames a second that is 96 - 50 - 1 = 45 steps.
    Step(Frames(1.6f) - (frame - tap) - 1);
    ASSERT_TRUE(spark.Effect->ActiveSelf());
    EXPECT_EQ(emitter->ParticleCount(), 0) << "every spark has faded before the effect is switched off";
    Step();
    EXPECT_FALSE(spark.IsBusy);

    // Lent again, it bursts afresh.
    Tap("Blocked");
    // The emitter pointer from the first burst is read again, so this also shows that the same
    // spark was lent out twice.
    Step(Frames(0.8f) + 2);
    EXPECT_GE(emitter->ParticleCount(), 20);
}

TEST_F(ScrewEffects, FlyingScrewShedsAShortTrailThatComesBackToThePoolAfterItLands)
{
    Load(OneRedBolt());
    // A known colour with far more red than green (0.9 against 0.2) gives the tint check below
    // something to measure.
    Trails().colors[ColorType::Red] = platform::Vec4(0.9f, 0.2f, 0.25f, 1.0f);
    const platform::Node& screw = Screw("Red", 2).GetNode();
    Tap("Red");
    const int tap = frame;
    Step(Frames(0.3f) + 1);
    ASSERT_EQ(Trails().LentCount(), 1);
    // The distance left to the slot just after the lift, kept as a yardstick for the trail's
    // length.
    const float flight = glm::length(RestingPlace(*Box(0).slots[0]) - screw.Position());

    std::vector<Vec3> path;
    // Records where the screw was on each frame. The flight runs from 0.3 s to 0.8 s, so these
    // 0.25 s end while it is still in the air.
    for (int i = 0; i < Frames(0.25f); ++i)
    {
        Step();
        path.push_back(screw.Position());
    }
    const platform::Node* trail = nullptr;
    for (std::size_t i = 0; i < screw.ChildCount(); ++i)
        if (screw.Child(i).GetComponent<ParticleSystem>()) trail = &screw.Child(i);
    ASSERT_NE(trail, nullptr) << "the trail rides on the flying screw";
    const auto& emitter = *trail->GetComponent<ParticleSystem>();
    ASSERT_GT(emitter.ParticleCount(), 5);
    for (const platform::Particle& p : emitter.Particles())
        EXPECT_GT(p.startColor.r, p.startColor.g + 0.1f) << "in a light tint of the screw's red";
    float farthest = 0.0f;
    for (const platform::Particle& p : emitter.Particles())
        farthest = std::max(farthest, glm::length(p.position - screw.Position()));
    // A short trail: only the way the screw came in its particles' lifetime (and a frame).
    const std::size_t back = std::size_t(Frames(screw_effects::TrailLife)) + 2;
    // Guards the unsigned subtraction below: without enough recorded frames the index would wrap
    // round. With back at path.size() - 1 it reaches entry 0.
    ASSERT_LT(back, path.size());
    EXPECT_LT(farthest, glm::length(path.back() - path[path.size() - 1 - back]) + 0.02f);
    EXPECT_LT(farthest, 0.6f * flight);

    // Landed at 0.8 s; what it shed fades, and the trail is back in the pool.
    Step(Frames(0.8f) - (frame - tap));
    // On the landing frame the trail has already left the screw, so fading particles are no longer
    // tied to its node.
    EXPECT_NE(trail->Parent(), &screw);
    const int shed = emitter.ParticleCount();
    Step(2);
    EXPECT_LE(emitter.ParticleCount(), shed) << "nothing more is shed once the screw has landed";
    Step(Frames(screw_effects::TrailLife) + 1);
    EXPECT_EQ(Trails().LentCount(), 0);
    EXPECT_FALSE(trail->ActiveSelf());

    // The next flight borrows the same trail.
    Tap("Red");
    // 0.4 s after the second tap falls inside that flight. One trail lent and one in the pool's
    // count mean that no second one was made.
    Step(Frames(0.4f));
    EXPECT_EQ(Trails().LentCount(), 1);
    EXPECT_EQ(Trails().PooledCount(), 1);
    EXPECT_TRUE(trail->ActiveSelf());
}

class LandingAtFrameRate : public PlayFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(LandingAtFrameRate, ScrewSquashesAlongItsAxisAndSettlesBackToItsRestScale)
{
    // The parameter is in frames per second. It is applied before Load, so the whole run uses that
    // step.
    frameTime = 1.0f / static_cast<float>(GetParam());
    Load(OneRedBolt());
    const platform::Node& screw = Screw("Red", 2).GetNode();
    const float rest = KinevoExtension::ScrewSlotScale;
    Tap("Red");
    const int tap = frame;
    // Stops one frame short of the landing at 0.8 s, so the loop's first step is the landing frame
    // itself.
    Step(Frames(0.8f) - 1);

    // All three start at the rest scale, so a screw that never changes shape fails the checks
    // below.
    float shortest = rest, widest = rest, longest = rest;
    while (frame - tap < Frames(0.8f + screw_effects::SquashTime) - 1)
    {
        Step();
        const Vec3 scale = screw.LocalScale();
        EXPECT_FLOAT_EQ(scale.x, scale.y);
        shortest = std::min(shortest, scale.z);
        longest = std::max(longest, scale.z);
        widest = std::max(widest, scale.x);
    }
    // The bounds leave room for coarse frames that step over the deepest point. Were the depth
    // 0.2, the shortest length would have to lie between 0.79 and 0.88 of rest.
    EXPECT_LT(shortest, rest * (1.0f - 0.6f * screw_effects::SquashDepth)) << "a squash you can see";
    EXPECT_GT(shortest, rest * (1.0f - 1.05f * screw_effects::SquashDepth)) << "and a small one";
    EXPECT_GT(widest, rest * 1.05f);
    EXPECT_GT(longest, rest) << "it springs back past its length before it settles";
    Step(2);
    // Compared exactly, not nearly: the squash must end on the rest scale itself, and half a
    // second later nothing may have moved it.
    EXPECT_EQ(screw.LocalScale(), Vec3(rest));
    Step(Frames(0.5f));
    EXPECT_EQ(screw.LocalScale(), Vec3(rest));
}

INSTANTIATE_TEST_SUITE_P(Hz, LandingAtFrameRate, ::testing::Values(30, 60, 120));

} // namespace
} // namespace play
