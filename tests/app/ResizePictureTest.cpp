// Interface pictures after a window resize, through the real window: the painted pictures
// (buttons, icons, panels, on shown and hidden screens alike) are made again at the new
// screen's density at once, not stretched until the next scene loads.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "meta/KeyConstants.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiNames.h"
#include "scenes/GameScenes.h"
#include "tests/app/WindowGame.h"

namespace
{

struct ResizePicture : WindowGame
{
    // The stored first start keeps the Main Menu from going on into a level by itself, and the
    // stored tutorial keeps Level 3 free of its lesson.
    void SetUp() override
    {
        OpenWindow(
            [](platform::Settings& settings)
            {
                settings.SetInt(boltworks::KeyConstants::FirstStart, 1);
                settings.SetInt("#tutorial_3", 1);
            });
        // A skip or a fatal failure inside OpenWindow returns only from OpenWindow, so it is asked
        // for here, before runtime and content are used.
        if (IsSkipped() || HasFatalFailure()) return;
        boltworks::RegisterGameScenes(*runtime, *content, {.intro = false});
    }
    // Resizes the window that owns the current GL context, then runs two frames so the game can
    // take in the new size before a picture is read.
    void Resize(int width, int height)
    {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
        Frames(2);
    }
    // Looks a widget up in the active scene and returns the picture its node holds now. The result
    // is a reference, so callers copy it to keep a picture across a resize. A missing name is
    // reported as a failure at once; a widget without an image gives the empty pointer, which the
    // callers assert on.
    const platform::ImagePtr& Shown(platform::UiNames::Kind kind, const std::string& name)
    {
        auto* widget = platform::FindNamedUi(*runtime->ActiveScene(), kind, name);
        EXPECT_NE(widget, nullptr) << name;
        static const platform::ImagePtr none;
        if (!widget) return none;
        const auto* image = widget->GetNode().GetComponent<platform::UiImage>();
        return image ? image->image : none;
    }
};

TEST_F(ResizePicture, PaintedPicturesFollowTheScreensDensityAtOnce)
{
    struct Case
    {
        const char* scene;
        // A button's picture and a picture on a screen that is hidden at the start.
        const char* button;
        platform::UiNames::Kind hiddenKind;
        const char* hidden;
    };
    const Case cases[] = {
        {"Level 3", "pauseButton", platform::UiNames::Kind::Button, "pauseContinueButton"},
        {"Main Menu", "settingsButton", platform::UiNames::Kind::Button, "backButton"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scene);
        Resize(540, 960);
        ASSERT_TRUE(runtime->Scenes().LoadScene(c.scene));
        Frames(3);
        // The copies keep the first pictures alive after the widgets have moved on to new ones, so
        // they can be compared below.
        const std::vector<platform::ImagePtr> before = {Shown(platform::UiNames::Kind::Button, c.button),
                                                        Shown(c.hiddenKind, c.hidden)};
        for (const auto& image : before)
            ASSERT_TRUE(image);

        Resize(1080, 1920);
        const std::vector<platform::ImagePtr> after = {Shown(platform::UiNames::Kind::Button, c.button),
                                                       Shown(c.hiddenKind, c.hidden)};
        for (std::size_t i = 0; i < before.size(); ++i)
        {
            ASSERT_TRUE(after[i]);
            EXPECT_EQ(after[i]->name, before[i]->name);
            // The tolerance of one pixel allows for rounding: a picture 101 wide may come back 201
            // to 203 wide.
            EXPECT_NEAR(after[i]->width, 2 * before[i]->width, 1)
                << "twice the pixels on a screen twice as wide";
            EXPECT_NEAR(after[i]->height, 2 * before[i]->height, 1);
            // Four bytes for each pixel, so 100 by 50 needs 20000. The cast makes the product
            // std::size_t from the start.
            EXPECT_EQ(after[i]->rgba.size(), std::size_t(after[i]->width) * after[i]->height * 4);
        }

        Resize(540, 960);
        // Compares the pointers and not the pixels, so a new picture with the same content would
        // fail here.
        EXPECT_EQ(Shown(platform::UiNames::Kind::Button, c.button), before[0])
            << "back at the first size, the first pictures again, not painted once more";
    }
}

} // namespace
