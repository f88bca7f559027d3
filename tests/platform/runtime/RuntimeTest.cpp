/*
 * Steps a Runtime frame by frame and checks when a requested scene load takes effect and what goes
 * away with the old scene. Scenes are registered as a name plus a builder function; LoadScene only
 * files a request, and the swap comes at the end of the next Step, or of the current one if asked
 * for mid-frame. Recorder components write their hooks to a shared journal, which the fixture
 * points at its own log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace
{
// The hooks use this without a null check, so it has to be set before a Recorder gets its first
// hook; the fixture's constructor does that.
std::vector<std::string>* journal = nullptr;

// Records its hooks and, on request, asks for a scene load from inside its frame.
class Recorder : public ComponentOf<Recorder>
{
public:
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    std::string tag;
    std::string loadOnFrame;
    void Created() override { journal->push_back(tag + ":created"); }
    void FirstFrame() override { journal->push_back(tag + ":first"); }
    void Frame() override
    {
        journal->push_back(tag + ":frame");
        // An empty name means no load. Otherwise the request is repeated in each frame the
        // component runs, so a load that is carried out late would be asked for again.
        if (!loadOnFrame.empty())
            GetScene().Get<SceneManager>().LoadScene(loadOnFrame);
    }
    void AfterFrame() override { journal->push_back(tag + ":after"); }
    void Destroyed() override { journal->push_back(tag + ":destroyed"); }
};

struct RuntimeTest : ::testing::Test
{
    // Declared before the runtime and so destroyed after it: hooks that run while the runtime is
    // torn down can still write here.
    std::vector<std::string> log;
    Runtime runtime{RuntimeConfig{}};
    static constexpr float Frame = 1.0f / 60.0f;

    RuntimeTest()
    {
        journal = &log;
        runtime.Scenes().Register("A", [](Scene& s) {
            s.CreateNode("a").AddComponent<Recorder>("a");
        });
        runtime.Scenes().Register("B", [](Scene& s) { s.CreateNode("b").AddComponent<Recorder>("b"); });
    }
};
} // namespace

TEST_F(RuntimeTest, SceneLoadRequestedMidFrameHappensAtTheEndOfTheFrame)
{
    ASSERT_TRUE(runtime.Scenes().LoadScene("A"));
    // There is no scene to run yet, so this step only builds A at its end. Its components are
    // created, but their first frame waits for the next step.
    runtime.Step(Frame);
    EXPECT_EQ(runtime.Scenes().ActiveSceneName(), "A");
    EXPECT_EQ(log, (std::vector<std::string>{"a:created"}));

    // A tween and a sequence on the old scene; neither may complete or call back.
    Node& a = *runtime.ActiveScene()->Find("a");
    bool called = false;
    TweenOptions options;
    options.onComplete = [&] { called = true; };
    runtime.GetTweens().MoveTo(a, {1, 0, 0}, 0.5f, options);
    Sequence seq;
    seq.At(0.1f, [&] { called = true; });
    runtime.GetTweens().Play(std::move(seq));

    a.GetComponent<Recorder>()->loadOnFrame = "B";
    log.clear();
    runtime.Step(Frame);
    // The whole frame of A ran, then A went and B was built.
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "a:frame", "a:after", "a:destroyed", "b:created"}));
    EXPECT_EQ(runtime.Scenes().ActiveSceneName(), "B");
    EXPECT_EQ(runtime.GetTweens().PlayingCount(), 0u);

    log.clear();
    // Sixty steps make one second, past both the sequence's callback at 0.1 s and the tween's end
    // at 0.5 s, so either would have fired by now had it survived the swap.
    for (int i = 0; i < 60; ++i)
        runtime.Step(Frame);
    EXPECT_FALSE(called) << "killed tweens never complete or call back";
    EXPECT_EQ(log.front(), "b:first");
}

TEST_F(RuntimeTest, UnknownSceneIsRefused)
{
    EXPECT_FALSE(runtime.Scenes().LoadScene("Nowhere"));
    // A refused load must leave nothing pending, so this step ends without a scene.
    runtime.Step(Frame);
    EXPECT_EQ(runtime.ActiveScene(), nullptr);
}

TEST_F(RuntimeTest, EachSceneGetsItsOwnPhysicsWorld)
{
    runtime.Scenes().Register("Box", [](Scene& s) {
        Node& n = s.CreateNode("box");
        n.SetPosition({0, 0, 5});
        n.AddComponent<BoxCollider>();
    });
    runtime.Scenes().LoadScene("Box");
    runtime.Step(Frame);
    ASSERT_NE(runtime.Physics(), nullptr);
    EXPECT_TRUE(runtime.Physics()->Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    // Scene A has no colliders, so the same ray, which hit the box at z = 5 before, can hit only
    // something left over from the old world.
    runtime.Scenes().LoadScene("A");
    runtime.Step(Frame);
    EXPECT_FALSE(runtime.Physics()->Raycast({0, 0, 0}, {0, 0, 1}).has_value()) << "the old scene's colliders are gone";
}

TEST_F(RuntimeTest, QuitIsReported)
{
    EXPECT_FALSE(runtime.QuitRequested());
    runtime.Scenes().Quit();
    EXPECT_TRUE(runtime.QuitRequested());
}
