/*
 * Steps tweens through the fixture's scene, clock and service, then checks node transforms,
 * handed-over values, handles and counts. A tween made between frames is only started by the next
 * frame, whose time does not count towards it. Tests that need exact times therefore run a
 * zero-length frame first, while the others simply lose one frame of progress. Handles and
 * callbacks show how a tween ended: by completing, by being killed or through the loss of its
 * node.
 */
#include <functional>
#include <string>

#include "TweenFixture.h"

using namespace platform;

namespace
{
// Gives the shared fixture the suite name used below. GoogleTest builds a fresh one for each test,
// so no node or tween carries over from test to test.
struct TweenTest : TweenFixture
{
};
} // namespace

TEST_F(TweenTest, MotionsFollowTheirCurveToTheTarget)
{
    // Each case starts a one-second linear tween and checks the state at half time and at the end.
    struct Case
    {
        std::string name;
        std::function<void(Tweens&, Node&, float&)> start;
        // Progress is 0.5 or 1. With linear easing it is also the share of the distance covered,
        // so the checks can mix start and target directly.
        std::function<void(const Node&, float, float)> check; // node, value, progress
    };
    // The case lambdas capture this by reference, so it has to outlive the loop that calls them.
    const TweenOptions linear{.ease = Easing::Linear};
    const Case cases[] = {
        {"world move under a moved, scaled parent",
         [&](Tweens& t, Node& n, float&) {
             // The node starts at world x 10 + 2 * 1 = 12, so it passes 8 at half time. Mixing up
             // world and local space would give other numbers.
             t.MoveTo(n, {4, 0, 0}, 1.0f, linear);
         },
         [](const Node& n, float, float k)
         { EXPECT_TRUE(NearlyEqual(n.Position(), glm::mix(Vec3(12, 0, 0), Vec3(4, 0, 0), k))); }},
        {"local move",
         [&](Tweens& t, Node& n, float&) {
             t.MoveLocalTo(n, {3, 2, 0}, 1.0f, linear);
         },
         [](const Node& n, float, float k)
         { EXPECT_TRUE(NearlyEqual(n.LocalPosition(), glm::mix(Vec3(1, 0, 0), Vec3(3, 2, 0), k))); }},
        {"world move of y alone",
         [&](Tweens& t, Node& n, float&)
         {
             // The -50s in the target must be ignored: x stays 12 and z stays 0 while y passes 3
             // at half time.
             TweenOptions o = linear;
             o.axes = AxisY;
             t.MoveTo(n, {-50, 6, -50}, 1.0f, o);
         },
         [](const Node& n, float, float k) { EXPECT_TRUE(NearlyEqual(n.Position(), Vec3(12, 6 * k, 0))); }},
        {"scale of x alone",
         [&](Tweens& t, Node& n, float&)
         {
             // Unequal start values show whether the masked axes are left alone: at half time x is
             // 1 + 4 * 0.5 = 3, while y and z keep 2 and 3 despite the zeros in the target.
             n.SetLocalScale({1, 2, 3});
             TweenOptions o = linear;
             o.axes = AxisX;
             t.ScaleTo(n, {5, 0, 0}, 1.0f, o);
         },
         [](const Node& n, float, float k)
         { EXPECT_TRUE(NearlyEqual(n.LocalScale(), Vec3(1 + 4 * k, 2, 3))); }},
        {"turn takes the short way across 0 degrees",
         [&](Tweens& t, Node& n, float&)
         {
             // From 350 to 10 the short way is 20 degrees, so half time lies at 360, the same as
             // 0. The long way round would be at 180.
             n.SetEuler({0, 350, 0});
             t.TurnTo(n, {0, 10, 0}, 1.0f, linear);
         },
         [](const Node& n, float, float k) {
             // Compares orientations, not angles, because the final 370 degrees and 10 degrees are
             // the same rotation.
             EXPECT_TRUE(SameRotation(n.Rotation(), EulerToQuat({0, 350 + 20 * k, 0}))) << n.Euler().y;
         }},
        {"spin goes the whole angle, past 180 degrees",
         [&](Tweens& t, Node& n, float&) {
             // -270 and +90 degrees end in the same orientation, so the half-time check is the one
             // that tells them apart: -135 for the whole spin, +45 for the short way.
             t.SpinBy(n, -270.0f, {0, 0, 1}, 1.0f, linear);
         },
         [](const Node& n, float, float k) {
             EXPECT_TRUE(SameRotation(n.LocalRotation(), AngleAxis(-270.0f * k, {0, 0, 1})))
                 << n.LocalEuler().z;
         }},
        {"value handed to its setter",
         [&](Tweens& t, Node&, float& v)
         {
             t.Value(
                 2.0f, 6.0f, 1.0f, [&v](float x) { v = x; }, linear);
         },
         [](const Node&, float v, float k) { EXPECT_NEAR(v, 2 + 4 * k, 1e-4f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node& parent = scene.CreateNode("parent");
        // Offset and scale on the parent make world and local values differ: local x 1 becomes
        // world x 12.
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalScale(Vec3(2));
        Node& node = scene.CreateNode("node", &parent);
        node.SetLocalPosition({1, 0, 0});
        float value = 0.0f;
        c.start(tweens, node, value);
        // Starts the tween without spending time, so the two runs of 30 frames after it cover the
        // first and second half of its second.
        Frame(0.0f);
        Run(0.5f);
        c.check(node, value, 0.5f);
        Run(0.5f);
        c.check(node, value, 1.0f);
        EXPECT_EQ(tweens.PlayingCount(), 0u);
        // The next case makes its own pair, so this one's nodes are cleared out first.
        scene.Destroy(parent);
        scene.FlushDestroyed();
    }
}

TEST_F(TweenTest, StartsFromWhereTheNodeIsWhenTheFirstFrameRunsWithOutQuadByDefault)
{
    Node& node = scene.CreateNode("n");
    tweens.MoveLocalTo(node, {1, 0, 0}, 1.0f);
    // The start is read when the first frame runs, so the path is -1 to 1. Reading it in the call
    // would give 0 to 1 and fail the check at half time.
    node.SetLocalPosition({-1, 0, 0}); // moved after the call, before the frame's tween step
    Frame(0.5f);
    EXPECT_TRUE(NearlyEqual(node.LocalPosition(), {-1, 0, 0})) << "the frame it was made in only starts it";
    Frame(0.5f);
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, which puts x at 0.5.
    EXPECT_TRUE(NearlyEqual(node.LocalPosition(), {-1 + 2 * 0.75f, 0, 0})) << "out-quad at half time";
    Frame(0.5f);
    EXPECT_TRUE(NearlyEqual(node.LocalPosition(), {1, 0, 0}));
}

TEST_F(TweenTest, LoopsRestartOrSwingBackAndForth)
{
    struct Case
    {
        LoopMode mode;
        // Counts single passes, not round trips: two back-and-forth loops go to 1 and return to 0,
        // where the tween completes.
        int loops;
        // Seconds since the start, with one second per pass. Swinging at 1.25 is a quarter into
        // the way back, hence 0.75.
        float at;
        float expected;
        int completions;
    };
    const Case cases[] = {
        {LoopMode::Restart, Endless, 2.25f, 0.25f, 0},
        {LoopMode::BackAndForth, Endless, 1.25f, 0.75f, 0},
        {LoopMode::BackAndForth, Endless, 2.25f, 0.25f, 0},
        {LoopMode::Restart, 3, 2.5f, 0.5f, 0},
        {LoopMode::Restart, 3, 3.5f, 1.0f, 1},
        {LoopMode::BackAndForth, 2, 2.5f, 0.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " loops " << c.loops << " at " << c.at);
        // Lies outside the tween's range, so a setter that is never called cannot pass for a
        // result.
        float value = -1.0f;
        int completions = 0;
        tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; },
                     {.ease = Easing::Linear, .loops = c.loops, .loopMode = c.mode, .onComplete = [&] {
                          ++completions;
                      }});
        Frame(0.0f);
        // At 20 frames a second the sample times fall on whole frames, for example 2.25 * 20 = 45.
        Run(c.at, 20.0f);
        EXPECT_NEAR(value, c.expected, 1e-4f);
        EXPECT_EQ(completions, c.completions);
        // Endless and unfinished tweens would otherwise go on calling lambdas that refer to this
        // pass's locals.
        tweens.KillAll();
    }
}

TEST_F(TweenTest, CompletionRunsOnceInTheFrameThatReachesTheEnd)
{
    int completions = 0;
    const TweenHandle h =
        tweens.Value(0.0f, 1.0f, 0.5f, [](float) {}, {.onComplete = [&] { ++completions; }});
    Frame(0.0f);
    // Runs 49 frames of 0.01 seconds, which leaves one frame to go before the end at 0.5.
    Run(0.49f, 100.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens.IsPlaying(h));
    Frame(0.01f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsPlaying(h));
    Run(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.PlayingCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting)
{
    Node& node = scene.CreateNode("n");
    bool completed = false;
    const TweenHandle h = tweens.MoveTo(node, {2, 0, 0}, 1.0f,
                                        {.ease = Easing::Linear, .onComplete = [&] { completed = true; }});
    Frame(0.0f);
    Run(0.5f);
    tweens.Kill(h);
    Run(1.0f);
    EXPECT_TRUE(NearlyEqual(node.Position(), {1, 0, 0}));
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tweens.IsPlaying(h));
    // Killing an ended tween a second time, or a default-made handle, has to be harmless.
    tweens.Kill(h);
    tweens.Kill(TweenHandle{});
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsPlace)
{
    const TweenHandle first = tweens.Value(0.0f, 1.0f, 0.1f, [](float) {});
    Run(0.5f);
    ASSERT_FALSE(tweens.IsPlaying(first));
    const TweenHandle second = tweens.Value(0.0f, 1.0f, 1.0f, [](float) {});
    // If a handle named nothing but a place, this would kill the second tween once it had taken
    // over the first one's.
    tweens.Kill(first);
    EXPECT_TRUE(tweens.IsPlaying(second));
    EXPECT_FALSE(tweens.IsPlaying(first));
}

TEST_F(TweenTest, KillTweensOfReachesOnlyThatNodesTweens)
{
    Node& a = scene.CreateNode("a");
    Node& b = scene.CreateNode("b");
    const TweenHandle moveA = tweens.MoveTo(a, {1, 0, 0}, 1.0f);
    const TweenHandle scaleA = tweens.ScaleTo(a, Vec3(2), 1.0f);
    const TweenHandle moveB = tweens.MoveTo(b, {1, 0, 0}, 1.0f);
    // A value tween has no node of its own; the target option ties it to one, so it must go along
    // with that node's tweens.
    const TweenHandle valueOfA = tweens.Value(0, 1, 1.0f, [](float) {}, {.target = a.Ref()});
    const TweenHandle freeValue = tweens.Value(0, 1, 1.0f, [](float) {});
    Sequence s;
    s.At(0.5f, [] {});
    s.target = a.Ref();
    const TweenHandle sequenceOfA = tweens.Play(std::move(s));
    Run(0.2f);
    tweens.KillTweensOf(a);
    for (TweenHandle h : {moveA, scaleA, valueOfA, sequenceOfA})
        EXPECT_FALSE(tweens.IsPlaying(h));
    EXPECT_TRUE(tweens.IsPlaying(moveB));
    EXPECT_TRUE(tweens.IsPlaying(freeValue));
    const Vec3 frozen = a.Position();
    Run(1.0f);
    EXPECT_TRUE(NearlyEqual(a.Position(), frozen));
    EXPECT_TRUE(NearlyEqual(b.Position(), {1, 0, 0}));
}

TEST_F(TweenTest, TweensOfADestroyedNodeEndSilently)
{
    Node& node = scene.CreateNode("n");
    bool completed = false;
    bool called = false;
    const TweenHandle move = tweens.MoveTo(node, {1, 0, 0}, 0.5f, {.onComplete = [&] { completed = true; }});
    Sequence s;
    s.At(0.3f, [&] { called = true; });
    s.target = node.Ref();
    const TweenHandle sequence = tweens.Play(std::move(s));
    Run(0.1f);
    scene.Destroy(node);
    // Destroyed after 0.1 seconds, before the callback at 0.3 and the end at 0.5 are due; the run
    // that follows covers both times.
    scene.FlushDestroyed();
    Run(1.0f);
    EXPECT_FALSE(tweens.IsPlaying(move));
    EXPECT_FALSE(tweens.IsPlaying(sequence));
    EXPECT_FALSE(completed);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, OverlappingTweensOfOneKindEndWithTheLastToFinish)
{
    // A press shrinks a button and the release grows it back before the shrink has ended.
    Node& button = scene.CreateNode("button");
    button.SetLocalScale(Vec3(1.3f));
    tweens.ScaleTo(button, Vec3(0.8f), 0.1f);
    // Three frames, the first of which only starts the shrink, so it is about a third done when
    // the grow is made and the two overlap.
    Run(0.05f);
    tweens.ScaleTo(button, Vec3(1.0f), 0.25f);
    Run(0.1f);
    EXPECT_LT(button.LocalScale().x, 1.0f);
    Run(0.25f);
    EXPECT_TRUE(NearlyEqual(button.LocalScale(), Vec3(1.0f)));

    // A screw sent on to a second slot while it still flies to the first ends at the second.
    Node& screw = scene.CreateNode("screw");
    tweens.MoveTo(screw, {1, 0, 0}, 0.5f, {.ease = Easing::InOutCubic});
    Run(0.2f);
    // The first flight has about 0.3 seconds left and ends earlier, so the later one has the last
    // word on the position.
    tweens.MoveTo(screw, {0, 0, 3}, 0.5f, {.ease = Easing::InOutCubic});
    Run(1.0f);
    EXPECT_TRUE(NearlyEqual(screw.Position(), {0, 0, 3}));
}

TEST_F(TweenTest, EndingCountLeavesOutOnlyTheEndlessTweens)
{
    Node& node = scene.CreateNode("n");
    tweens.SpinBy(node, 360.0f, {0, 0, 1}, 15.0f, {.ease = Easing::Linear, .loops = Endless});
    tweens.Value(0.0f, 1.0f, 0.5f, [](float) {});
    tweens.ScaleTo(node, {2, 2, 2}, 1.0f, {.loops = 3, .loopMode = LoopMode::BackAndForth});
    EXPECT_EQ(tweens.PlayingCount(), 3u);
    EXPECT_EQ(tweens.EndingCount(), 2u) << "made between frames, not started yet";
    Frame(0.0f);
    Run(1.0f);
    EXPECT_EQ(tweens.EndingCount(), 1u);
    Run(2.5f);
    // Three passes of one second end at 3, before the 3.5 reached here, which leaves the endless
    // spin.
    EXPECT_EQ(tweens.EndingCount(), 0u);
    EXPECT_EQ(tweens.PlayingCount(), 1u);
}
