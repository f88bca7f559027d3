// The level's opening through a real level scene and the real tween clock:
// the locked board until 3.5 s, the camera's glide, the count, the boxes'
// entry, the sounds, the display, and what it must leave alone: an ended
// level's lock and the model's framing.

#include <cctype>
#include <string>

#include "anim/StartAnimManager.h"
#include "model/ModelManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiGroup.h"
#include "scenes/GameScenes.h"
#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::LockHolder;
using boltworks::SoundType;
using boltworks::StartAnimManager;
using platform::Vec3;

/// A plate with `screws` screws, three to a bolt in rows of five bolts, red and blue bolts in turn (so
/// both open boxes get a colour).
boltworks::LevelFile PlateWith(int screws)
{
    std::vector<boltworks::BoltData> bolts;
    for (int i = 0; screws > 0; ++i)
    {
        std::vector<ColorType> stack(std::min(screws, 3), i % 2 == 0 ? ColorType::Red : ColorType::Blue);
        screws -= static_cast<int>(stack.size());
        bolts.push_back(FrontBolt("B" + std::to_string(i + 1), -0.3f + 0.15f * static_cast<float>(i % 5),
                                  0.15f - 0.1f * static_cast<float>(i / 5), stack));
    }
    return PlateLevel(bolts);
}

class Intro : public PlayFixture
{
protected:
    Intro() { playIntro = true; }

    void LoadIntro(const boltworks::LevelFile& level)
    {
        Load(level);
        start = frame;
    }
    /// Seconds since the level's first frame.
    float Now() const { return static_cast<float>(frame - start) * frameTime; }
    /// Runs frames until `seconds` after the level's first frame.
    void StepTo(float seconds) { Step(start + Frames(seconds) - frame); }
    /// The frame `seconds` after the level's first frame.
    int FrameAt(float seconds) const { return start + Frames(seconds); }
    StartAnimManager& Opening() { return *runtime.ActiveScene()->FindFirst<StartAnimManager>(true); }
    platform::Node& Camera() { return *Level().mainCamera; }

    int start = 0;
};

TEST_F(Intro, ATapAtThreePointFourTakesNothingAndAtThreePointSixItWorks)
{
    LoadIntro(PlateWith(6));
    StepTo(1.0f);
    const platform::Vec2 at = BoltPixel("B1"); // where the bolt shows once the camera is in place
    StepTo(3.4f - frameTime);
    Press(at);
    Release(at); // the release, at 3.4 s, is the tap
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Intro));
    StepTo(3.6f - frameTime);
    EXPECT_EQ(Level().screwsAmount, 6) << "the tap during the opening took nothing";
    EXPECT_FALSE(Level().IsBlock);
    Press(at);
    Release(at);
    EXPECT_EQ(Level().screwsAmount, 5);
}

TEST_F(Intro, TheModelNeitherTurnsNorEasesUntilTheLevelIsLive)
{
    LoadIntro(PlateWith(3));
    platform::Node& model = boltworks::ModelManager::Instance->GetNode();
    const platform::Quat turned = model.Rotation();
    const platform::Vec2 at = BoltPixel("B1");
    Press(at);
    runtime.GetInput().Queue(platform::InputEvent::PointerMove(at + platform::Vec2(200.0f, 0.0f)));
    Step(20);
    Release(at + platform::Vec2(200.0f, 0.0f));
    StepTo(3.4f);
    EXPECT_EQ(model.Rotation(), turned);
}

TEST_F(Intro, TheCounterShowsWholeNumbersUpToTheLevelsScrews)
{
    for (const int screws : {57, 0})
    {
        SCOPED_TRACE(::testing::Message() << screws << " screws");
        LoadIntro(PlateWith(screws));
        std::vector<int> shown;
        while (Now() < 2.0f)
        {
            Step();
            const std::string& text = Opening().counterText->text;
            ASSERT_FALSE(text.empty());
            for (char c : text)
                ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << "\"" << text << "\" at " << Now();
            shown.push_back(std::stoi(text));
        }
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_GE(shown[i], shown[i - 1]);
        EXPECT_EQ(shown.back(), screws);
        // Quickly at first, slowly at the end: over half way at a quarter of the count.
        const int quarter = shown[static_cast<std::size_t>(Frames(1.0f + 0.125f) - 1)];
        EXPECT_GE(quarter, screws * 4 / 10);
    }
}

TEST_F(Intro, TheCameraStartsAtTheOpeningViewAndIsInPlaceAtPointSix)
{
    boltworks::LevelFile level = PlateWith(3);
    level.Camera = boltworks::CameraData{Vec3(0.1f, -0.4f, -2.5f), Vec3(-5.0f, 2.0f, 0.0f)};
    LoadIntro(level);
    ExpectNear(Camera().Position(), StartAnimManager::OpeningPosition);
    ExpectNear(Camera().Euler(), StartAnimManager::OpeningRotation, 1e-3f);
    StepTo(0.6f - frameTime);
    EXPECT_GT(glm::length(Camera().Position() - level.Camera->Position), 1e-4f) << "still on its way";
    StepTo(0.6f);
    ExpectNear(Camera().Position(), level.Camera->Position);
    EXPECT_NEAR(std::abs(glm::dot(Camera().Rotation(), platform::EulerToQuat(level.Camera->Rotation))), 1.0f,
                1e-5f);
}

TEST_F(Intro, BoxesComeInFromTheSidesInPairs)
{
    LoadIntro(PlateWith(6));
    std::vector<Vec3> rest;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE(Box(i).GetNode().ActiveSelf()) << "box " << i << " hidden at first";
        rest.push_back(Opening().boxPoses.at(static_cast<std::size_t>(i)));
    }
    StepTo(0.8f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(Box(i).GetNode().ActiveSelf());
        ExpectNear(Box(i).GetNode().LocalPosition(), Vec3(i < 2 ? -0.6f : 0.6f, rest[0].y, rest[0].z));
    }
    struct Arrival
    {
        int box;
        float at;
    };
    for (const float at : {2.7f, 3.0f})
    {
        const std::vector<int> pair = at < 2.8f ? std::vector<int>{1, 2} : std::vector<int>{0, 3};
        StepTo(at - frameTime);
        for (int i : pair)
            EXPECT_GT(glm::length(Box(i).GetNode().LocalPosition() - rest[i]), 1e-4f) << "box " << i;
        StepTo(at);
        for (int i : pair)
            ExpectNear(Box(i).GetNode().LocalPosition(), rest[i]);
    }
    // The lids' resting places were taken where the boxes rest.
    for (int i = 0; i < 4; ++i)
        ExpectNear(Box(i).defaultPosition, Box(i).lid->GetNode().Position());
}

TEST_F(Intro, SoundsDisplayAndWaitRowFollowTheTable)
{
    LoadIntro(PlateWith(3));
    platform::UiGroup& display = *Opening().mainCanvas;
    platform::Node& waitRow = *Opening().slots;
    EXPECT_EQ(display.alpha, 0.0f);
    EXPECT_FALSE(display.interactable);
    EXPECT_FALSE(waitRow.ActiveSelf());
    EXPECT_TRUE(Opening().IsRunning());
    StepTo(3.2f);
    EXPECT_NEAR(display.alpha, 0.0f, 1e-3f);
    StepTo(3.5f - frameTime);
    EXPECT_GT(display.alpha, 0.9f);
    EXPECT_FALSE(display.interactable);
    EXPECT_FALSE(waitRow.ActiveSelf());
    StepTo(3.5f);
    EXPECT_EQ(display.alpha, 1.0f);
    EXPECT_TRUE(display.interactable);
    EXPECT_TRUE(waitRow.ActiveSelf());
    EXPECT_FALSE(Opening().IsRunning());
    EXPECT_EQ(FramesOf(SoundType::Counter), std::vector<int>{FrameAt(0.8f)});
    EXPECT_EQ(FramesOf(SoundType::Pap), std::vector<int>{FrameAt(2.0f)});
    EXPECT_EQ(FramesOf(SoundType::BoxFly), (std::vector<int>{FrameAt(2.4f), FrameAt(2.7f)}));
}

TEST_F(Intro, TheScrewPanelOpensWhenTheIconTakesTheCountersPlace)
{
    LoadIntro(PlateWith(3));
    StartAnimManager& opening = Opening();
    EXPECT_EQ(opening.screwGroup->size.x, 0.0f);
    EXPECT_FALSE(opening.icon->ActiveSelf());
    StepTo(2.0f - frameTime);
    EXPECT_TRUE(opening.counter->ActiveSelf());
    EXPECT_FALSE(opening.icon->ActiveSelf());
    StepTo(2.0f);
    EXPECT_TRUE(opening.icon->ActiveSelf());
    EXPECT_FALSE(opening.counter->ActiveSelf());
    // It landed where the icon is, at the icon's scale.
    ExpectNear(opening.counter->LocalScale(), opening.scaleIcon);
    const platform::Vec2 landed = opening.counter->GetComponent<platform::UiRect>()->position;
    ExpectNear(Vec3(landed, 0.0f), opening.posIcon);
    StepTo(2.4f);
    EXPECT_FLOAT_EQ(opening.screwGroup->size.x, opening.screwGroupWidth);
}

// Mended: the opening lets go of its own hold only. A level that has ended meanwhile (one without
// screws is won at once) stays held, and its tutorial does not start.
TEST_F(Intro, ALevelThatEndedDuringTheOpeningStaysHeldAndGetsNoTutorial)
{
    boltworks::LevelFile level = PlateWith(0);
    level.Tutorial = boltworks::TutorialData{boltworks::TutorialKind::Booster, "", ""};
    LoadIntro(level);
    ASSERT_TRUE(Level().IsEnded());
    StepTo(3.6f);
    EXPECT_TRUE(Level().IsBlock.IsLocked());
    EXPECT_FALSE(Level().IsBlock.IsHeldBy(LockHolder::Intro));
    EXPECT_FALSE(Opening().tutorial->ActiveSelf());
    EXPECT_EQ(runtime.GetSettings().GetInt(boltworks::KeyConstants::Tutorial2, 0), 0)
        << "its flag is not spent";
}

// Puts the camera at the opening view in its first frame, before any other component's.
class EarlyCameraMove : public platform::ComponentOf<EarlyCameraMove>
{
public:
    void FirstFrame() override
    {
        platform::Node* camera = GetScene().Find("Main Camera");
        camera->SetPosition(StartAnimManager::OpeningPosition);
        camera->SetEuler(StartAnimManager::OpeningRotation);
    }
};

// Mended: the model is framed along the line to the camera's own place, whichever first frame runs first.
TEST_F(Intro, FramingDoesNotDependOnWhichFirstFrameRunsFirst)
{
    const boltworks::LevelFile level = PlateWith(3);
    LoadIntro(level);
    const Vec3 framed = Level().targetModelPos;
    ExpectNear(boltworks::ModelManager::Instance->GetNode().Position(), framed);

    boltworks::DefineLayers(runtime.GetLayers());
    runtime.Scenes().Register("Camera First",
                              [&](platform::Scene& scene)
                              {
                                  scene.CreateNode("Early").AddComponent<EarlyCameraMove>();
                                  boltworks::BuildLevelScene(scene, level, content, {.intro = false});
                              });
    ASSERT_TRUE(runtime.Scenes().LoadScene("Camera First"));
    Step(2);
    ExpectNear(Level().mainCamera->Position(), StartAnimManager::OpeningPosition);
    ExpectNear(Level().targetModelPos, framed);
    ExpectNear(boltworks::ModelManager::Instance->GetNode().Position(), framed);
}

} // namespace
} // namespace play
