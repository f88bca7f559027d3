// The press feel of a button of the level interface: the level's Tap through
// its sound player, the shrink and the way back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/ButtonView.h"
#include "meta/KeyConstants.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameFixture.h"
#include "ui/CanvasManager.h"

namespace boltworks::test
{
namespace
{

TEST(ButtonViewTest, InALevelTheClickIsTheLevelsTapAndTheButtonShrinksAndGrowsBack)
{
    using enum ColorType;
    LevelRun run(MakeLevel({{Red, Red, Red}}));
    run.game.runtime.SetUiPhase(platform::HandleUiInput);
    run.game.SetSave(KeyConstants::Audio, 1);
    std::vector<std::string> happened;
    run.level.AudioManager->onPlayed = [&](SoundType s) { happened.emplace_back(SoundTypeName(s)); };

    // A button of the level interface, one line for its press feel, at a scale of its own.
    platform::Scene& scene = run.level.GetScene();
    platform::Node& node = scene.CreateNode("Pause", &run.level.canvasManager->GetNode());
    auto& rect = node.AddComponent<platform::UiRect>();
    rect.size = platform::Vec2(200.0f, 200.0f);
    node.SetLocalScale(platform::Vec3(1.3f));
    auto& button = node.AddComponent<platform::Button>();
    button.onClick.Add([&] { happened.emplace_back("click"); });
    ButtonView& view = node.AddComponent<ButtonView>();
    view.clip = run.content.sounds.front().Clip;
    run.game.Step();

    const platform::Vec2 centre = platform::LaidOutRect(node)->Center();
    run.game.runtime.GetInput().Queue(platform::InputEvent::PointerDown(0, centre));
    run.game.Step();
    EXPECT_EQ(happened, std::vector<std::string>{"Tap"}) << "the click plays on the way down";
    EXPECT_EQ(view.audioManager, run.level.AudioManager);
    EXPECT_EQ(view.audioSource, nullptr);
    EXPECT_EQ(node.GetComponent<platform::AudioSource>(), nullptr) << "no source of its own in a level";
    run.game.StepSeconds(ButtonView::DownTime);
    EXPECT_NEAR(node.LocalScale().x, view.min, 1e-5f);

    run.game.runtime.GetInput().Queue(platform::InputEvent::PointerUp(0, centre));
    run.game.Step();
    EXPECT_EQ(happened, (std::vector<std::string>{"Tap", "click"}));
    run.game.StepSeconds(ButtonView::UpTime);
    EXPECT_FLOAT_EQ(node.LocalScale().x, 1.0f) << "back to exactly max, whatever the scene's scale was";

    // With the sound off the level's player stays silent; the button still presses.
    run.game.SetSave(KeyConstants::Audio, 0);
    run.game.runtime.GetInput().Queue(platform::InputEvent::PointerDown(0, centre));
    run.game.Step();
    EXPECT_EQ(happened.size(), 2u);
    run.game.StepSeconds(ButtonView::DownTime);
    EXPECT_NEAR(node.LocalScale().x, view.min, 1e-5f);
}

} // namespace
} // namespace boltworks::test
