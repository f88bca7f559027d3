/*
 * Checks the node tree: world poses, parenting, active flags, handles, name search and ids. World
 * matrices and the active-in-hierarchy flag are kept by the nodes, so much of the code here reads
 * them, changes an ancestor or the tree, and reads them again to catch values that were not
 * refreshed. Nodes are owned by the scene and reached by reference; Destroy only marks them, and
 * they go at FlushDestroyed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/Scene.h"

using namespace platform;

namespace
{
struct Fixture : ::testing::Test
{
    Services services;
    Scene scene{"Test", services};
};

// Compares world values within a tolerance, since a re-parented node's local pose is recomputed in
// floats. Rotations go through SameRotation because quaternions q and -q describe the same turn
// and differ in every component.
void ExpectPose(const Node& n, const Vec3& position, const Quat& rotation, const Vec3& scale)
{
    EXPECT_TRUE(NearlyEqual(n.Position(), position, 1e-4f));
    EXPECT_TRUE(SameRotation(n.Rotation(), rotation, 0.01f));
    EXPECT_TRUE(NearlyEqual(n.LossyScale(), scale, 1e-4f));
}
} // namespace

using NodeTest = Fixture;

TEST_F(NodeTest, WorldPoseComposesThroughParents)
{
    Node& parent = scene.CreateNode("parent");
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEuler({0, 90, 0});
    parent.SetLocalScale(Vec3(2));
    Node& child = scene.CreateNode("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // Parent's forward is world +x and it doubles lengths.
    EXPECT_TRUE(NearlyEqual(child.Position(), {3, 2, 3}));
    // The child's own scale is 1, so it shows the parent's 2. Its position follows the same path:
    // (0,0,1) doubles to (0,0,2), turns to (2,0,0), and the parent's (1,2,3) makes it (3,2,3).
    EXPECT_TRUE(NearlyEqual(child.LossyScale(), Vec3(2)));
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_TRUE(NearlyEqual(parent.InverseTransformPoint(child.Position()), {0, 0, 1}));
}

TEST_F(NodeTest, ReparentKeepsWorldPoseUnderRotatedScaledParents)
{
    struct Case
    {
        Vec3 parentEuler;
        Vec3 parentScale;
        Vec3 childEuler;
    };
    // The uneven scale {1, 2, 3} goes with an unrotated child on purpose. A child turned at an
    // angle under uneven scale would be sheared, and no position, rotation and per-axis scale
    // under another parent could reproduce that.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, {10, 20, 30}},
        {{30, 60, 90}, {2, 2, 2}, {0, 45, 0}},
        {{0, 90, 0}, {1, 2, 3}, {0, 0, 0}},
        {{15, 0, 40}, {0.5f, 0.5f, 0.5f}, {80, 10, 0}},
    };
    for (const Case& c : cases)
    {
        Node& a = scene.CreateNode("a");
        a.SetLocalPosition({-1, 0.5f, 2});
        a.SetLocalEuler(c.parentEuler);
        a.SetLocalScale(c.parentScale);
        Node& b = scene.CreateNode("b");
        b.SetLocalPosition({4, -3, 1});
        b.SetLocalEuler({0, 0, 90});
        b.SetLocalScale({1.5f, 1.5f, 1.5f});
        Node& child = scene.CreateNode("child", &a);
        child.SetLocalPosition({0.3f, 0.2f, -0.1f});
        child.SetLocalEuler(c.childEuler);

        // Taken as copies, not references, since the calls below change what the node stores.
        const Vec3 p = child.Position();
        const Quat r = child.Rotation();
        const Vec3 s = child.LossyScale();
        child.SetParent(&b);
        EXPECT_EQ(child.Parent(), &b);
        ExpectPose(child, p, r, s);
        // A null parent moves the node to the top of the scene, where its local values have to
        // equal the world pose it had.
        child.SetParent(nullptr);
        ExpectPose(child, p, r, s);
        EXPECT_EQ(child.Parent(), nullptr);
    }
}

TEST_F(NodeTest, ReparentWithoutKeepingWorldPoseKeepsLocalValues)
{
    Node& a = scene.CreateNode("a");
    a.SetLocalPosition({5, 0, 0});
    Node& child = scene.CreateNode("child");
    child.SetLocalPosition({1, 0, 0});
    // With false the local values stay and the world pose shifts: the parent's x of 5 plus the
    // local 1 gives 6.
    child.SetParent(&a, false);
    EXPECT_TRUE(NearlyEqual(child.LocalPosition(), {1, 0, 0}));
    EXPECT_TRUE(NearlyEqual(child.Position(), {6, 0, 0}));
}

// The world pose a node keeps must match one composed afresh from the local
// poses up the tree, after each kind of change to the node, its ancestors or its place.
TEST_F(NodeTest, CachedWorldPoseFollowsMovesAndReparenting)
{
    Node& a = scene.CreateNode("a");
    Node& b = scene.CreateNode("b", &a);
    Node& c = scene.CreateNode("c", &b);
    Node& other = scene.CreateNode("other");
    other.SetLocalEuler({0, 0, 30});
    std::vector<Node*> nodes = {&a, &b, &c, &other};
    // Recomputes the pose from local values alone, so it does not depend on anything cached.
    // Walking upward, each ancestor is multiplied on the left, which leaves the topmost one
    // outermost: for c under b under a the result is A * B * C.
    const auto fresh = [](const Node& n)
    {
        Mat4 world(1.0f);
        Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        for (const Node* p = &n; p; p = p->Parent())
        {
            world = Compose(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * world;
            rotation = p->LocalRotation() * rotation;
        }
        return std::pair(world, rotation);
    };
    struct Step
    {
        const char* change;
        std::function<void()> apply;
    };
    // The steps run in this order on one tree, each starting from what the last one left. By the
    // time of the copy, c and b both hang under "other", so the copy has two children and the list
    // of checked nodes grows from four to seven.
    const Step steps[] = {
        {"grandparent moves",
         [&] {
             a.SetLocalPosition({1, 2, 3});
         }},
        {"parent turns",
         [&] {
             b.SetLocalEuler({0, 90, 0});
         }},
        {"parent scales",
         [&] {
             b.SetLocalScale({2, 1, 0.5f});
         }},
        {"child moves in the world",
         [&] {
             c.SetPosition({0, 0, 5});
         }},
        {"child turns in the world",
         [&] {
             c.SetRotation(EulerToQuat({10, 20, 30}));
         }},
        {"child's world scale set",
         [&] {
             c.SetLossyScale({1, 1, 1});
         }},
        {"child re-parented keeping its pose", [&] { c.SetParent(&other); }},
        {"new parent moves",
         [&] {
             other.SetLocalPosition({-2, 0, 1});
         }},
        {"subtree re-parented as it is", [&] { b.SetParent(&other, false); }},
        {"old grandparent turns",
         [&] {
             a.SetLocalRotation(EulerToQuat({45, 0, 0}));
         }},
        {"copy of a subtree",
         [&]
         {
             Node& copy = scene.Instantiate(other, &a);
             nodes.push_back(&copy);
             for (std::size_t i = 0; i < copy.ChildCount(); ++i)
                 nodes.push_back(&copy.Child(i));
         }},
        {"original of the copy moves", [&] { other.SetLocalScale(Vec3(3)); }},
        {"subtree to the top of the scene", [&] { b.SetParent(nullptr); }},
    };
    for (const Step& step : steps)
    {
        // Every cache is read (and so filled) before the change, so a missed invalidation shows.
        for (const Node* n : nodes)
            (void)n->WorldMatrix(), (void)n->Rotation();
        // Has to stay between the two loops: the copy step appends to nodes, which would
        // invalidate the iterators of a loop running over it. The second loop then covers the new
        // nodes too.
        step.apply();
        for (const Node* n : nodes)
        {
            const auto [world, rotation] = fresh(*n);
            const Mat4& cached = n->WorldMatrix();
            // Columns 0 to 2 hold the turned and scaled axes, column 3 the position. The
            // conversion to Vec3 leaves out the fourth row.
            for (int col = 0; col < 4; ++col)
                EXPECT_TRUE(NearlyEqual(Vec3(cached[col]), Vec3(world[col]), 1e-4f))
                    << step.change << ": " << n->Name() << " column " << col;
            EXPECT_TRUE(SameRotation(n->Rotation(), rotation)) << step.change << ": " << n->Name();
            EXPECT_TRUE(NearlyEqual(n->Position(), Vec3(world[3]), 1e-4f))
                << step.change << ": " << n->Name();
        }
    }
}

TEST_F(NodeTest, ActiveInHierarchyFollowsAncestors)
{
    Node& a = scene.CreateNode("a");
    Node& b = scene.CreateNode("b", &a);
    EXPECT_TRUE(b.ActiveInHierarchy());
    // Hiding the parent leaves the child's own flag alone, so the child comes back by itself when
    // the parent is shown.
    a.SetActive(false);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(b.ActiveInHierarchy());
}

// The flag is cached: every way a node's ancestry or an ancestor's flag changes must reach it.
TEST_F(NodeTest, CachedActiveInHierarchyFollowsFlagsMovesAndCopies)
{
    Node& shown = scene.CreateNode("shown");
    Node& hidden = scene.CreateNode("hidden");
    hidden.SetActive(false);
    Node& leaf = scene.CreateNode("leaf", &shown);
    Node& grandchild = scene.CreateNode("grandchild", &leaf);
    Node& bornHidden = scene.CreateNode("bornHidden", &hidden);
    EXPECT_FALSE(bornHidden.ActiveInHierarchy()) << "a node made under a hidden parent";

    // The grandchild was not touched itself, so the change has to travel down from the moved node.
    leaf.SetParent(&hidden);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_FALSE(grandchild.ActiveInHierarchy()) << "moved under a hidden parent";
    hidden.SetActive(true);
    EXPECT_TRUE(grandchild.ActiveInHierarchy());
    // Switching the top node off and on must not simply mark everything below as active: the
    // leaf's own flag is still off and has to keep hiding the grandchild.
    leaf.SetActive(false);
    hidden.SetActive(false);
    hidden.SetActive(true);
    EXPECT_FALSE(grandchild.ActiveInHierarchy()) << "its own hidden ancestor still hides it";
    leaf.SetParent(nullptr);
    leaf.SetActive(true);
    EXPECT_TRUE(grandchild.ActiveInHierarchy()) << "moved to the top and shown";

    hidden.SetActive(false);
    // The copied leaf is active by its own flag, so only its place under the hidden parent can
    // make the copied child inactive.
    Node& copy = scene.Instantiate(leaf, &hidden);
    EXPECT_FALSE(copy.Child(0).ActiveInHierarchy()) << "a copy placed under a hidden parent";
    // The copy takes over the leaf's own flag, which is off, while the child's own flag is on.
    // Activating the top of the copy is therefore enough to show both.
    leaf.SetActive(false);
    Node& hiddenCopy = scene.Instantiate(leaf);
    EXPECT_FALSE(hiddenCopy.ActiveInHierarchy());
    EXPECT_FALSE(hiddenCopy.Child(0).ActiveInHierarchy()) << "a copy of a hidden node";
    hiddenCopy.SetActive(true);
    EXPECT_TRUE(hiddenCopy.Child(0).ActiveInHierarchy());
}

TEST_F(NodeTest, HandleEmptiesWhenTheNodeIsRemoved)
{
    Node& a = scene.CreateNode("a");
    Node& b = scene.CreateNode("b", &a);
    // Only a is destroyed below; b goes along as its child. Both handles stay filled until the
    // flush, though IsDestroyed is already true, so code that must not use a marked node has to
    // ask for that as well.
    NodeRef ra = a.Ref(), rb = b.Ref();
    scene.Destroy(a);
    EXPECT_TRUE(rb.IsAlive()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(b.IsDestroyed());
    scene.FlushDestroyed();
    EXPECT_FALSE(ra.IsAlive());
    EXPECT_FALSE(rb.IsAlive());
    EXPECT_EQ(rb.Get(), nullptr);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(NodeTest, FindByName)
{
    Node& a = scene.CreateNode("a");
    Node& b = scene.CreateNode("deep", &scene.CreateNode("mid", &a));
    // The node lies two levels below a root, so both searches have to go deeper than direct
    // children.
    EXPECT_EQ(scene.Find("deep"), &b);
    EXPECT_EQ(a.FindDescendant("deep"), &b);
    EXPECT_EQ(scene.Find("none"), nullptr);
}

TEST_F(NodeTest, IdsAreCountedPerSceneAndNeverReusedInIt)
{
    const Node& first = scene.CreateNode("a");
    Node& doomed = scene.CreateNode("b");
    // Stored by value because the flush frees the node.
    const std::uint64_t doomedId = doomed.Id();
    scene.Destroy(doomed);
    scene.FlushDestroyed();
    const Node& copy = scene.Instantiate(first);
    // The copy is made after the id was given up, so an id greater than it shows that freed
    // numbers are not handed out again.
    EXPECT_GT(copy.Id(), doomedId);

    // Another scene, built after this one, numbers its nodes from the same start.
    Scene other{"Other", services};
    // Holds because each node compared here is the first one made in its scene.
    EXPECT_EQ(other.CreateNode("a").Id(), first.Id());
}
