// The menu in the real window: a first start's loading screen leads into the
// first level by itself, and a later start's start button, clicked with the
// mouse through SDL, plays the current level.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/GameWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiNames.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuScene.h"
#include "tests/app/SdlEvents.h"
#include "tests/app/WindowGame.h"

namespace
{
using sdl_events::PushMouse;
using window_game::Frame;

struct WindowMenu : ::testing::Test, window_game::WindowGame
{
    void Open(bool laterStart)
    {
        // Passed into the base's Open rather than run after it, so the flag can be in the settings
        // before the menu scene is registered and loaded below.
        const auto later = [laterStart](platform::Runtime& r)
        {
            if (laterStart) r.GetSettings().SetInt("#first_game", 1);
        };
        if (auto problem = WindowGame::Open(540, 960, later)) GTEST_SKIP() << *problem;
        ASSERT_TRUE(content);
        boltworks::RegisterGameScenes(*runtime, *content);
        ASSERT_TRUE(runtime->Scenes().LoadScene(boltworks::MenuSceneName));
        window->Frame(Frame);
    }
    void TearDown() override { Close(); }
    void Frames(float seconds)
    {
        // Time here is the sum of the steps handed to the window, not the wall clock; a span that
        // is no whole multiple of Frame is rounded up to one more frame.
        for (float t = 0.0f; t < seconds; t += Frame)
            window->Frame(Frame);
    }
    std::string Scene() { return runtime->Scenes().ActiveSceneName(); }
};

} // namespace

TEST_F(WindowMenu, AFirstStartLoadsAndGoesIntoTheFirstLevel)
{
    Open(false);
    EXPECT_EQ(Scene(), boltworks::MenuSceneName);
    Frames(3.0f);
    EXPECT_EQ(Scene(), "Level 1");
    // Open(false) left this unset, so the 1 was stored by the game during the run; it is the value
    // Open(true) plants to imitate a later start.
    EXPECT_EQ(runtime->GetSettings().GetInt("#first_game"), 1);
}

TEST_F(WindowMenu, ALaterStartsStartButtonClickedWithTheMousePlaysTheCurrentLevel)
{
    Open(true);
    // The stored level counts from zero: 2 here is the "Level 3" expected at the end.
    runtime->GetSettings().SetInt("#level", 2);
    Frames(2.6f);
    ASSERT_EQ(Scene(), boltworks::MenuSceneName);
    const auto* start = static_cast<platform::Button*>(
        platform::FindNamedUi(*runtime->ActiveScene(), platform::UiNames::Kind::Button, "startButton"));
    ASSERT_NE(start, nullptr);
    const platform::Vec2 centre = platform::LaidOutRect(start->GetNode())->Center();
    // The interface's y runs up from the bottom and SDL's down from the top, so in the 960-high
    // window a centre at y 200 is clicked at 760.
    const SDL_Point at{int(centre.x), int(960.0f - centre.y)};
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    // A frame between press and release lets the game see the button held before it is let go.
    window->Frame(Frame);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    window->Frame(Frame);
    Frames(0.3f);
    EXPECT_EQ(Scene(), "Level 3");
}
