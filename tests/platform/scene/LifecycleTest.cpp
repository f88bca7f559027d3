/*
 * Checks which component hooks run, in what order, and how that changes when nodes are hidden,
 * moved, copied or destroyed. Components append "tag:hook" to a shared journal, and the tests
 * compare it with the exact expected sequence. The fixture's RunFrame plays the part of the game
 * loop with four passes over the scene, the last of which carries out the destruction that was
 * only marked earlier. Scene.Start has to come first for components to get their Created hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

using namespace platform;

namespace
{
// Hooks write through this unchecked; the fixture sets it to its own log before a test adds a
// component.
std::vector<std::string>* journal = nullptr;

// Records every hook it receives, tagged with its name.
class Spy : public ComponentOf<Spy>
{
public:
    explicit Spy(std::string t = "") : tag(std::move(t)) {}
    std::string tag;
    Spy* buddy = nullptr; // a reference that a copy must remap
    Node* target = nullptr;
    void Created() override { journal->push_back(tag + ":created"); }
    void FirstFrame() override { journal->push_back(tag + ":first"); }
    void Frame() override { journal->push_back(tag + ":frame"); }
    void AfterFrame() override { journal->push_back(tag + ":after"); }
    void Destroyed() override { journal->push_back(tag + ":destroyed"); }
    // Called on the copies made by Instantiate. A pointer to something inside the copied tree
    // becomes its counterpart in the copy, and one to something outside stays as it is.
    void RemapReferences(const CloneMap& map) override
    {
        buddy = map.Map(buddy);
        target = map.Map(target);
    }
};

struct LifecycleTest : ::testing::Test
{
    // Comes before the scene so that it is destroyed after it, and hooks run by the scene's
    // teardown still have a log to write to.
    std::vector<std::string> log;
    Services services;
    Scene scene{"Test", services};
    LifecycleTest() { journal = &log; }

    // The order of the passes is what the tests rely on: first frames precede all Frame hooks, and
    // AfterFrame follows them all. The flush is last so that nodes destroyed in an earlier pass
    // stay valid memory until no pass is walking them.
    void RunFrame()
    {
        scene.RunFirstFrames();
        scene.RunFrame();
        scene.RunAfterFrame();
        scene.FlushDestroyed();
    }
    Spy& AddSpy(Node& n, const std::string& tag)
    {
        return n.AddComponent<Spy>(tag);
    }
};
} // namespace

TEST_F(LifecycleTest, HooksRunInOrderAcrossComponentsAndFrames)
{
    Node& n = scene.CreateNode("n");
    AddSpy(n, "a");
    AddSpy(scene.CreateNode("m"), "b");
    EXPECT_TRUE(log.empty()) << "creation waits until the scene starts, after fields are set";
    scene.Start();
    RunFrame();
    RunFrame();
    const std::vector<std::string> expected = {"a:created", "b:created", "a:first", "b:first", "a:frame",
                                               "b:frame",   "a:after",   "b:after", "a:frame", "b:frame",
                                               "a:after",   "b:after"};
    // Each pass finishes for every component before the next begins, in the order the components
    // were added. The "first" entries appear only in the first of the two frames.
    EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsNextFrame)
{
    scene.Start();
    Node& n = scene.CreateNode("n");
    AddSpy(n, "a");
    EXPECT_EQ(log, std::vector<std::string>{"a:created"}) << "a running scene creates at once";
    log.clear();
    RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "a:frame", "a:after"}));
}

TEST_F(LifecycleTest, InactiveAndDisabledComponentsSkipPerFrameHooks)
{
    Node& n = scene.CreateNode("n");
    Spy& a = AddSpy(n, "a");
    Spy& b = AddSpy(scene.CreateNode("m"), "b");
    scene.Start();
    // Two ways to be skipped: a through its inactive node, b through its own enabled flag. Both
    // apply before any frame has run, so even FirstFrame is held back.
    n.SetActive(false);
    b.enabled = false;
    log.clear();
    RunFrame();
    EXPECT_TRUE(log.empty());
    n.SetActive(true);
    RunFrame();
    // The postponed FirstFrame comes now, in the same frame as a's first Frame. Nothing of b
    // appears since it is still disabled.
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "a:frame", "a:after"}));
    EXPECT_TRUE(a.HasStarted());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame)
{
    // A component that destroys another node while the frame pass walks the list.
    class Killer : public ComponentOf<Killer>
    {
    public:
        Node* victim = nullptr;
        void Frame() override
        {
            if (victim)
                GetScene().Destroy(*victim);
            // Cleared after use because the flush at the end of this frame frees the victim, and a
            // later Frame would follow a dangling pointer.
            victim = nullptr;
        }
    };
    Node& k = scene.CreateNode("k"); // runs before the victim
    Node& v = scene.CreateNode("v");
    k.AddComponent<Killer>().victim = &v;
    AddSpy(v, "v");
    scene.Start();
    log.clear();
    RunFrame();
    // The victim was marked during the frame pass, so it missed its own per-frame hooks
    // after that point, and its Destroyed ran at the flush.
    EXPECT_EQ(log, (std::vector<std::string>{"v:first", "v:destroyed"}));
    EXPECT_EQ(scene.Find("v"), nullptr);
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInnerReferences)
{
    Node& original = scene.CreateNode("template");
    original.SetLocalPosition({1, 2, 3});
    original.SetLayer(7);
    Node& inner = scene.CreateNode("inner", &original);
    inner.SetActive(false);
    Spy& outerSpy = AddSpy(original, "t");
    Spy& innerSpy = AddSpy(inner, "i");
    outerSpy.buddy = &innerSpy;
    outerSpy.target = &inner;
    Node& outside = scene.CreateNode("outside");
    // This node lies outside the copied tree, so the copied inner spy must keep pointing at it,
    // while the outer spy's two references move to the copies.
    innerSpy.target = &outside;
    scene.Start();
    log.clear();

    Node& copy = scene.Instantiate(original);
    EXPECT_EQ(copy.Name(), "template");
    EXPECT_EQ(copy.Layer(), 7);
    EXPECT_TRUE(NearlyEqual(copy.LocalPosition(), {1, 2, 3}));
    ASSERT_EQ(copy.ChildCount(), 1u);
    Node& copyInner = copy.Child(0);
    EXPECT_FALSE(copyInner.ActiveSelf());
    Spy* copySpy = copy.GetComponent<Spy>();
    ASSERT_NE(copySpy, nullptr);
    EXPECT_NE(copySpy, &outerSpy);
    EXPECT_EQ(copySpy->buddy, copyInner.GetComponent<Spy>());
    EXPECT_EQ(copySpy->target, &copyInner);
    EXPECT_EQ(copyInner.GetComponent<Spy>()->target, &outside) << "references outside the copy stay";
    // The log was cleared after Start, so these entries belong to the copies. The scene is
    // running, so they are created at once, parent before child, with the tags copied from the
    // originals.
    EXPECT_EQ(log, (std::vector<std::string>{"t:created", "i:created"}));
}

TEST_F(LifecycleTest, ClearDestroysEveryComponent)
{
    AddSpy(scene.CreateNode("a"), "a");
    AddSpy(scene.CreateNode("b"), "b");
    scene.Start();
    log.clear();
    // Clear runs the Destroyed hooks itself; no frame or separate flush is needed.
    scene.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"a:destroyed", "b:destroyed"}));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(LifecycleTest, ComponentLookups)
{
    Node& a = scene.CreateNode("a");
    Node& b = scene.CreateNode("b", &a);
    Spy& s1 = AddSpy(a, "1");
    Spy& s2 = AddSpy(b, "2");
    EXPECT_EQ(a.GetComponent<Spy>(), &s1);
    EXPECT_EQ(a.GetComponentsInChildren<Spy>(), (std::vector<Spy*>{&s1, &s2}));
    b.SetActive(false);
    // Searches leave out components on inactive nodes unless told otherwise by passing true.
    EXPECT_EQ(a.GetComponentsInChildren<Spy>(), (std::vector<Spy*>{&s1}));
    EXPECT_EQ(a.GetComponentsInChildren<Spy>(true).size(), 2u);
    EXPECT_EQ(scene.FindAll<Spy>(true).size(), 2u);
}

TEST_F(LifecycleTest, SceneListsFollowComponentsAsTheyComeAndGo)
{
    struct Other : ComponentOf<Other>
    {
    };
    Node& a = scene.CreateNode("a");
    Spy& first = AddSpy(a, "1");
    a.AddComponent<Other>();
    // Made on first use from what is there, then kept up to date.
    EXPECT_EQ(scene.Listed<Spy>(), (std::vector<Spy*>{&first}));
    Node& b = scene.CreateNode("b");
    Spy& second = AddSpy(b, "2");
    Node& copy = scene.Instantiate(a);
    Spy* copied = copy.GetComponent<Spy>();
    // A list that already exists has to take in components from both AddComponent and Instantiate,
    // in the order they were made.
    EXPECT_EQ(scene.Listed<Spy>(), (std::vector<Spy*>{&first, &second, copied}));
    EXPECT_EQ(scene.Listed<Other>().size(), 2u);

    b.SetActive(false);
    scene.Destroy(copy);
    EXPECT_EQ(scene.Listed<Spy>().size(), 3u) << "a destroyed component leaves at the end of the frame";
    // Listed still holds all three, while FindAll filters: without an argument it drops b's hidden
    // component and the copy marked for destruction, and with true it drops only the marked one.
    EXPECT_EQ(scene.FindAll<Spy>(), (std::vector<Spy*>{&first}));
    EXPECT_EQ(scene.FindAll<Spy>(true), (std::vector<Spy*>{&first, &second}));
    RunFrame();
    EXPECT_EQ(scene.Listed<Spy>(), (std::vector<Spy*>{&first, &second}));
    EXPECT_EQ(scene.Listed<Other>().size(), 1u);
    // Removing a single component, like destroying a node, leaves the lists at the flush, hence
    // the frame before the check.
    a.RemoveComponent(first);
    RunFrame();
    EXPECT_EQ(scene.Listed<Spy>(), (std::vector<Spy*>{&second}));
    scene.Clear();
    EXPECT_TRUE(scene.Listed<Spy>().empty());
    EXPECT_TRUE(scene.Listed<Other>().empty());
}

namespace
{
// Only Frame: the scene keeps it in the per-frame list and out of the after-frame list.
class Ticker : public ComponentOf<Ticker>
{
public:
    explicit Ticker(std::string t = "") : tag(std::move(t)) {}
    std::string tag;
    // Lets a test change the scene from the middle of the Frame pass. It runs after the journal
    // entry, so what it causes is logged behind this component's own "frame".
    std::function<void()> onFrame;
    void Frame() override
    {
        journal->push_back(tag + ":frame");
        if (onFrame)
            onFrame();
    }
};

// A subclass that overrides a hook its ComponentOf base did not know of.
class LateAfter : public Ticker
{
public:
    using Ticker::Ticker;
    void AfterFrame() override { journal->push_back(tag + ":after"); }
};
} // namespace

TEST_F(LifecycleTest, HookListsFollowChangesMadeDuringAPass)
{
    Node& driver = scene.CreateNode("driver");
    Ticker& ticker = driver.AddComponent<Ticker>("d");
    Node& hidden = scene.CreateNode("hidden");
    hidden.SetActive(false);
    Node& moved = scene.CreateNode("moved");
    AddSpy(moved, "moved");
    Node& paused = scene.CreateNode("paused");
    AddSpy(paused, "paused");
    Node& doomed = scene.CreateNode("doomed");
    AddSpy(doomed, "doomed");
    Spy& muted = AddSpy(scene.CreateNode("muted"), "muted");
    Node& dropping = scene.CreateNode("dropping");
    Spy& dropped = AddSpy(dropping, "dropped");
    Node& late = scene.CreateNode("late");
    late.AddComponent<LateAfter>("late");
    scene.Start();
    // Gets every first frame out of the way, so the next log shows only the effects of the
    // changes. The hidden node has no component of its own.
    RunFrame();
    log.clear();

    // During its Frame the driver moves a node under a hidden parent, hides another,
    // destroys a third, disables and removes components and adds one: all later in
    // the same pass.
    ticker.onFrame = [&]
    {
        moved.SetParent(&hidden);
        paused.SetActive(false);
        scene.Destroy(doomed);
        muted.enabled = false;
        dropping.RemoveComponent(dropped);
        AddSpy(driver, "added");
        // Makes the changes happen once. Assigning null destroys the very lambda that is running,
        // so this has to stay its last statement: the captures may not be used afterwards.
        ticker.onFrame = nullptr;
    };
    RunFrame();
    // Of the components behind the driver only "late" is left to run. The added spy is created at
    // once but gets no Frame in the pass it joined, nor an AfterFrame, as its first frame is still
    // to come. At the flush, removed components go before destroyed nodes.
    EXPECT_EQ(log, (std::vector<std::string>{"d:frame", "added:created", "late:frame", "late:after",
                                             "dropped:destroyed", "doomed:destroyed"}));
    log.clear();
    RunFrame();
    // The added spy sits on the driver, the first node, yet runs after "late": order goes by when
    // a component was made, not by its place in the tree.
    EXPECT_EQ(log, (std::vector<std::string>{"added:first", "d:frame", "late:frame", "added:frame",
                                             "late:after", "added:after"}));

    log.clear();
    hidden.SetActive(true);
    paused.SetActive(true);
    muted.enabled = true;
    // A removed component stops getting hooks right away, not only from the flush, so no "d:frame"
    // appears below.
    driver.RemoveComponent(ticker);
    RunFrame();
    const std::vector<std::string> settled = {"moved:frame", "paused:frame", "muted:frame",  "late:frame",
                                              "added:frame", "moved:after",  "paused:after", "muted:after",
                                              "late:after",  "added:after"};
    // The moved node shows up again because its hidden parent was activated; its own flag was
    // never changed.
    EXPECT_EQ(log, settled) << "shown and enabled again, they take their places in creation order";
    log.clear();
    RunFrame();
    EXPECT_EQ(log, settled);
}

TEST_F(LifecycleTest, AComponentWaitingWhileHiddenGetsItsFirstFrameWhenShown)
{
    Node& parent = scene.CreateNode("parent");
    parent.SetActive(false);
    Spy& waiting = AddSpy(scene.CreateNode("child", &parent), "w");
    scene.Start();
    // Several frames pass while the node is hidden, to show that a component waiting for its first
    // frame is neither started nor forgotten.
    for (int i = 0; i < 3; ++i)
        RunFrame();
    EXPECT_FALSE(waiting.HasStarted());
    log.clear();
    parent.SetActive(true);
    RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"w:first", "w:frame", "w:after"}));
    EXPECT_TRUE(waiting.HasStarted());
}
