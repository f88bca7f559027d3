// Screws, bolts and the colour table.

#include <gtest/gtest.h>

#include "board/BoltManager.h"
#include "board/ColorControllerSO.h"
#include "board/LevelState.h"
#include "board/ScrewView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/board/BoardFixture.h"

namespace boltworks::test
{
namespace
{

using platform::Vec3;

// Local z of the innermost screw; screw i of a built bolt sits i steps of offsetZ further out.
constexpr float FirstScrewZ = 0.014f;

// A bolt on a turned and shifted model, in a level whose garbage collector the
// released bolt moves to.
struct BoltFixture : ::testing::Test
{
    GameRuntime game;
    LevelState level;
    // The scene owns the model and the bolt. Both pointers stay null until Build has run, so a
    // test calls Build first.
    platform::Node* model = nullptr;
    BoltManager* bolt = nullptr;
    int hideActions = 0;

    void Build(int screwCount)
    {
        // The builder captures screwCount by reference, so it may run only while Build is still
        // active. Load runs it before returning, and the scene must not be loaded again later.
        game.Load(
            [&](platform::Scene& scene)
            {
                level.GarbageCollector = &scene.CreateNode("GarbageCollector");
                model = &scene.CreateNode("Model");
                // With the model shifted and turned, the bolt's local and world positions differ.
                // A release that kept the local position under the new parent would be caught by
                // the drop test.
                model->SetPosition(Vec3(1.0f, 2.0f, 3.0f));
                model->SetEuler(Vec3(0.0f, 30.0f, 0.0f));
                platform::Node& boltNode = scene.CreateNode("Bolt", model);
                boltNode.SetLocalPosition(Vec3(0.1f, 0.2f, 0.0f));
                bolt = &boltNode.AddComponent<BoltManager>();
                bolt->level = &level;
                // The collider starts as a trigger so that the drop test can see the release make
                // it solid.
                boltNode.AddComponent<platform::BoxCollider>().isTrigger = true;
                for (int i = 0; i < screwCount; ++i)
                {
                    platform::Node& screw = scene.CreateNode("Screw " + std::to_string(i + 1), &boltNode);
                    // Screws are pushed from the inside out, so the last entry is the outermost.
                    // Three screws with a step s stand at 0.014, 0.014 + s and 0.014 + 2s.
                    screw.SetLocalPosition(Vec3(0, 0, FirstScrewZ + static_cast<float>(i) * bolt->offsetZ));
                    bolt->Screws.push_back(&screw.AddComponent<ScrewView>());
                }
                bolt->OnHideAction.Add([this] { ++hideActions; });
            });
        game.Step();
    }

    // Screws that are already hidden get SetHide again, as in the top screw test, where the third
    // one was hidden before.
    void HideAllScrews()
    {
        for (ScrewView* screw : bolt->Screws)
            screw->SetHide();
    }
    // A release is recognised by the bolt's new parent, which is a later event than IsHide turning
    // true.
    bool Dropped() const { return bolt->GetNode().Parent() == level.GarbageCollector; }
};

TEST_F(BoltFixture, TopScrewIsTheOutermostStillOnTheBolt)
{
    Build(3);
    EXPECT_EQ(bolt->GetLastScrew(), bolt->Screws[2]);
    bolt->Screws[2]->SetHide();
    EXPECT_EQ(bolt->GetLastScrew(), bolt->Screws[1]);
    HideAllScrews();
    EXPECT_EQ(bolt->GetLastScrew(), nullptr);
}

TEST_F(BoltFixture, BoltWithAScrewLeftStaysInPlace)
{
    Build(2);
    bolt->Screws[1]->SetHide();
    bolt->TryHideBolt();
    // One second is well past the 0.4 s delay, so a release queued by mistake would have happened
    // by now.
    game.StepSeconds(1.0f);
    EXPECT_FALSE(bolt->IsHide);
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(hideActions, 0);
}

// With no screw left to wait for, TryHideBolt succeeds at once and sets IsHide. The move to the
// garbage collector still takes the delay of 24 frames, and half a second gives it 30.
TEST_F(BoltFixture, EmptyBoltCountsAsCleared)
{
    Build(0);
    bolt->TryHideBolt();
    EXPECT_TRUE(bolt->IsHide);
    game.StepSeconds(0.5f);
    EXPECT_TRUE(Dropped());
}

TEST_F(BoltFixture, ClearedBoltDropsOnceAsAFallingBody)
{
    Build(3);
    HideAllScrews();
    const Vec3 worldPosition = bolt->GetNode().Position();
    bolt->TryHideBolt();
    // The second call comes while the first release is still pending and must not queue another.
    // The single hide action and the single rigid body below show that it did not.
    bolt->TryHideBolt();
    EXPECT_TRUE(bolt->IsHide);

    // The release waits 0.4 s from the frame it was asked in.
    game.Step(1 + FramesIn(BoltManager::HideDelay) - 1);
    // At 60 frames per second 0.4 s is 24 frames, and 1 + 24 - 1 = 24 have run so far. The release
    // is due in the 25th, which is the next step.
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(hideActions, 0);
    game.Step();
    ASSERT_TRUE(Dropped());
    // Compared in the very frame of the release: the bolt must keep its world place under the new
    // parent, and the tolerance of 1e-5 leaves no room for a fall that has already begun.
    ExpectNear(bolt->GetNode().Position(), worldPosition);
    const auto* collider = bolt->GetNode().GetComponent<platform::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger);
    ASSERT_EQ(bolt->GetNode().GetComponents<platform::RigidBody>().size(), 1u);
    const auto* body = bolt->GetNode().GetComponent<platform::RigidBody>();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(hideActions, 1);

    // A call after the drop must also do nothing: no second action and no second body.
    bolt->TryHideBolt();
    game.StepSeconds(1.0f);
    EXPECT_EQ(hideActions, 1);
    EXPECT_EQ(bolt->GetNode().GetComponents<platform::RigidBody>().size(), 1u);
    EXPECT_LT(bolt->GetNode().Position().y, worldPosition.y - 0.1f) << "the released bolt falls";
}

TEST_F(BoltFixture, AddedScrewGoesOneStepBeyondTheStack)
{
    Build(2);
    platform::Scene& scene = *game.runtime.ActiveScene();
    platform::Node& templateNode = scene.CreateNode("Screw Template");
    // The template stands far off and turned, so a copy that kept its pose would fail the checks
    // on local position and rotation.
    templateNode.SetPosition(Vec3(5.0f, 5.0f, 5.0f));
    templateNode.SetEuler(Vec3(10.0f, 20.0f, 30.0f));
    auto& screwTemplate = templateNode.AddComponent<ScrewView>();
    screwTemplate.Color = ColorType::Purple;

    ScrewView& added = bolt->AddScrew(screwTemplate);

    ASSERT_EQ(bolt->Screws.size(), 3u);
    EXPECT_EQ(bolt->Screws[2], &added);
    EXPECT_NE(&added, &screwTemplate);
    EXPECT_EQ(added.GetNode().Parent(), &bolt->GetNode());
    EXPECT_EQ(added.Color, ColorType::Purple);
    // The two screws of the bolt use steps 0 and 1, so the new one belongs at step 2. Build spaced
    // them by the bolt's own offsetZ, so this holds while that equals DefaultOffsetZ.
    ExpectNear(added.GetNode().LocalPosition(), Vec3(0, 0, FirstScrewZ + 2.0f * BoltManager::DefaultOffsetZ));
    ExpectNear(added.GetNode().LocalEuler(), Vec3(0.0f), 1e-3f);
    EXPECT_EQ(bolt->GetLastScrew(), &added);
}

TEST(ScrewViewTest, RemembersItsRestPlaceAndRevealsWithTheLevelMaterial)
{
    GameRuntime game;
    // The screw starts with the concealing material, and the level holds the one to reveal.
    // ResetColor has to fetch it through screw->level, which is why the level is set in the
    // builder.
    const auto concealing = std::make_shared<platform::Material>("UnknownColor");
    const auto shown = std::make_shared<platform::Material>("Color");
    const auto mesh = platform::MakeBoxMesh(Vec3(0.01f), "screw-Red");
    LevelState level;
    level.Color = shown;
    ScrewView* screw = nullptr;
    game.Load(
        [&](platform::Scene& scene)
        {
            platform::Node& node = scene.CreateNode("Screw");
            node.SetLocalPosition(Vec3(0.0f, 0.0f, 0.046f));
            screw = &node.AddComponent<ScrewView>();
            screw->level = &level;
            auto& renderer = node.AddComponent<platform::MeshRenderer>();
            renderer.mesh = mesh;
            renderer.materials = {concealing};
        });
    game.Step();
    ExpectNear(screw->LocalPos, Vec3(0.0f, 0.0f, 0.046f));

    screw->SetColor(ColorType::Blue);
    screw->ResetColor();
    const auto* renderer = screw->GetNode().GetComponent<platform::MeshRenderer>();
    // Compares addresses, so the screw must use the level's own material and not a copy with the
    // same name.
    EXPECT_EQ(renderer->MainMaterial(), shown.get());
    EXPECT_EQ(renderer->mesh, mesh) << "neither revealing nor a new colour changes the mesh";
    EXPECT_EQ(screw->Color, ColorType::Blue);
}

TEST(ColorTableTest, EachTableFallsBackToItsFirstRow)
{
    const auto mesh = [](const char* name) { return platform::MakeBoxMesh(Vec3(0.01f), name); };
    ColorControllerSO colors;
    // Blue is listed twice to show that the first matching row wins. The three tables start with
    // different colours, so a fallback taken from the wrong table would give a wrong mesh name.
    colors.screwColors = {{ColorType::Red, mesh("screw-red")},
                          {ColorType::Blue, mesh("screw-blue")},
                          {ColorType::Blue, mesh("screw-blue-again")}};
    colors.containerColors = {{ColorType::Yellow, mesh("box-yellow")}, {ColorType::Blue, mesh("box-blue")}};
    colors.lidColors = {{ColorType::Pink, mesh("lid-pink")}, {ColorType::Blue, mesh("lid-blue")}};

    struct Case
    {
        ColorType color;
        const char* screw;
        const char* box;
        const char* lid;
    };
    // Green is in none of the tables and gets the first row of each: red screw, yellow box, pink
    // lid. None is treated like any other missing colour.
    const Case cases[] = {
        {ColorType::Blue, "screw-blue", "box-blue", "lid-blue"},
        {ColorType::Green, "screw-red", "box-yellow", "lid-pink"},
        {ColorType::None, "screw-red", "box-yellow", "lid-pink"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(ColorTypeName(c.color)));
        EXPECT_EQ(colors.GetScrewLook(c.color).Mesh->name, c.screw);
        EXPECT_EQ(colors.GetContainerLook(c.color).Mesh->name, c.box);
        EXPECT_EQ(colors.GetLidLook(c.color).Mesh->name, c.lid);
    }
}

} // namespace
} // namespace boltworks::test
