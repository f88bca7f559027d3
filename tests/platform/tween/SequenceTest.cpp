/*
 * Checks how sequences order, loop and stop their callbacks, and how tweens started by those
 * callbacks share the frame's time. A test builds a Sequence, hands it to the fixture's tweens,
 * and advances time with Frame or Run. What ran is then read from the log or from captured
 * variables.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace platform;

namespace
{
struct SequenceTest : TweenFixture
{
    std::vector<std::string> log;
    std::function<void()> Note(std::string text)
    {
        // The text is copied into the callback, but the log is reached through this, so the
        // callback must not outlive the fixture.
        return [this, text] { log.push_back(text); };
    }
};
} // namespace

TEST_F(SequenceTest, CallbacksRunInTimeOrderThenInTheOrderAppended)
{
    Sequence s;
    // At takes an absolute time and does not move the point where Call and Interval append. "at 0"
    // therefore still lands at 0, and the length is the later of 0.5 and 0.3.
    s.At(0.5f, Note("b")).At(0.2f, Note("a")).At(0.5f, Note("c"));
    s.Call(Note("at 0")).Interval(0.3f).Call(Note("at 0.3"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    s.onComplete = Note("done");
    tweens.Play(std::move(s));
    Frame(1.0f / 60.0f);
    EXPECT_EQ(log, std::vector<std::string>{"at 0"})
        << "callbacks at 0 run in the frame the sequence was made";
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"at 0", "a", "at 0.3", "b", "c", "done"}));
}

TEST_F(SequenceTest, ChainedStepsKeepTheirTimingAtAnyFrameRate)
{
    // Steps started by callbacks take the rest of the frame, so what shows at a moment of game
    // time is the same at every frame rate, even when one frame holds several steps.
    for (float hz : {4.0f, 20.0f, 60.0f, 144.0f, 240.0f})
    {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        float first = 0.0f;
        float second = 0.0f;
        float afterLoops = 0.0f;
        int recolours = 0;
        bool loopsDone = false;
        const TweenOptions linear{.ease = Easing::Linear};

        // At 0.1 a half-second value tween starts; when it ends (0.6) a quarter-second one follows.
        Sequence chain;
        chain.At(0.1f,
                 [&]
                 {
                     TweenOptions o = linear;
                     o.onComplete = [&]
                     {
                         tweens.Value(
                             0, 1, 0.25f, [&](float v) { second = v; }, linear);
                     };
                     tweens.Value(
                         0, 1, 0.5f, [&](float v) { first = v; }, o);
                 });
        tweens.Play(std::move(chain));

        // One callback and a 0.2 s interval, four passes: calls at 0, 0.2, 0.4, 0.6, completes at 0.8.
        Sequence looped;
        looped.Call([&] { ++recolours; }).Interval(0.2f);
        looped.loops = 4;
        looped.onComplete = [&]
        {
            loopsDone = true;
            tweens.Value(
                0, 1, 1.0f, [&](float v) { afterLoops = v; }, linear);
        };
        tweens.Play(std::move(looped));

        // A frame of no length runs what is due at 0 without moving the clock, so the times below
        // stay exact.
        Frame(0.0f);
        Run(0.5f, hz);
        // Started at 0.1, the tween has run 0.4 of its 0.5 s, giving 0.8. The loop has called at
        // 0, 0.2 and 0.4.
        EXPECT_NEAR(first, 0.8f, 1e-4f);
        EXPECT_EQ(recolours, 3);
        Run(0.25f, hz);
        EXPECT_NEAR(first, 1.0f, 1e-4f);
        // Started at 0.6, the second tween has run 0.15 of 0.25 s by 0.75, giving 0.6.
        EXPECT_NEAR(second, 0.6f, 1e-4f);
        EXPECT_EQ(recolours, 4);
        EXPECT_FALSE(loopsDone);
        Run(0.25f, hz);
        EXPECT_NEAR(second, 1.0f, 1e-4f);
        EXPECT_TRUE(loopsDone);
        EXPECT_NEAR(afterLoops, 0.2f, 1e-4f);
        // The last tween still has 0.8 s to run and writes to a local of this pass, so it must be
        // stopped before that variable goes away.
        tweens.KillAll();
    }
}

TEST_F(SequenceTest, KillingASequenceStopsItsCallbacksButNotTheMotionsItStarted)
{
    Node& screw = scene.CreateNode("screw");
    Sequence s;
    s.At(0.0f, [&] { tweens.MoveTo(screw, {0, 0, 1}, 1.0f); });
    s.At(0.5f, Note("landing"));
    const TweenHandle h = tweens.Play(std::move(s));
    Frame(0.0f);
    Run(0.3f);
    // At 0.3 the move is under way and "landing" at 0.5 is still to come, so the kill can affect
    // only the callback.
    tweens.Kill(h);
    Run(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(NearlyEqual(screw.Position(), {0, 0, 1}));
}

TEST_F(SequenceTest, CallbacksCanKillSequencesInTheMiddleOfAFrame)
{
    TweenHandle self;
    TweenHandle later;
    Sequence a;
    a.At(0.1f,
         [&]
         {
             tweens.Kill(self);
             tweens.Kill(later);
         });
    a.At(0.1f, Note("after killing itself"));
    // The callback captures the handles by reference, so they can be filled in after it is built,
    // as long as that happens before time advances.
    self = tweens.Play(std::move(a));
    Sequence b;
    b.At(0.1f, Note("killed before its turn"));
    later = tweens.Play(std::move(b));
    Run(0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.PlayingCount(), 0u);
}

TEST_F(SequenceTest, KillAllFromACallbackSparesTweensMadeAfterIt)
{
    float value = 0.0f;
    Sequence a;
    a.At(0.1f,
         [&]
         {
             // The order matters: the new tween comes after KillAll and survives to reach 1, while
             // b, due at the same 0.1, is gone before its turn.
             tweens.KillAll();
             tweens.Value(0, 1, 0.1f, [&](float v) { value = v; }, {.ease = Easing::Linear});
         });
    a.At(0.2f, Note("never"));
    tweens.Play(std::move(a));
    Sequence b;
    b.At(0.1f, Note("killed too"));
    tweens.Play(std::move(b));
    Run(0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(value, 1.0f, 1e-5f);
}
