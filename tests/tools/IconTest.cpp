// A level icon drawn by the real renderer: the model fills the middle of the
// square, the background is transparent, and the screws keep their colours.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window/Window.h"
#include "tools/icongen/IconDrawing.h"

namespace
{

// Renders "Level 1" to a 48-pixel icon without a visible window and judges the result by its
// pixels. An offscreen window supplies the GL context that the renderer needs, so it has to be
// opened first; then the content and the level are loaded and handed to DrawLevelIcon together
// with the runtime.
TEST(LevelIcon, TheModelIsDrawnOnATransparentSquare)
{
    // SDL reads this when its video part starts, so it must be set before the window is opened.
    // The last argument replaces a value that is already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    icongen::IconDef def;
    def.size = 48;
    def.supersample = 2;
    platform::WindowDef window;
    // The window has the supersampled size, 48 * 2 = 96 pixels a side, while the finished icon is
    // 48.
    window.width = window.height = def.size * def.supersample;
    window.offscreen = true;
    window.vsync = false;
    auto openedWindow = platform::Window::Open(window);
    if (!openedWindow) GTEST_SKIP() << "no GL context can be made here: " << openedWindow.Error();
    const auto opened = std::move(openedWindow).Value();
    auto created = platform::GlRenderer::Create();
    ASSERT_TRUE(created) << created.Error();
    const auto renderer = std::move(created).Value();
    std::string error;
    auto content = boltworks::LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
    ASSERT_TRUE(content) << content.Error();
    auto level = content.Value().index.LoadLevel("Level 1");
    ASSERT_TRUE(level) << level.Error();

    platform::Runtime runtime{platform::RuntimeConfig{}};
    runtime.GetScreen().SetSize(opened->DrawableWidth(), opened->DrawableHeight());
    const auto icon = icongen::DrawLevelIcon(runtime, *renderer, level.Value(), content.Value(), def, error);
    ASSERT_TRUE(icon) << error;
    ASSERT_EQ(icon->width, def.size);
    ASSERT_EQ(icon->height, def.size);
    // Four bytes a pixel, row by row, with alpha last. The middle pixel (24, 24) has its alpha at
    // (24 * 48 + 24) * 4 + 3 = 4707.
    const auto alpha = [&](int x, int y) { return icon->rgba[(std::size_t(y) * icon->width + x) * 4 + 3]; };
    for (int corner : {0, def.size - 1})
    {
        EXPECT_EQ(alpha(corner, 0), 0);
        EXPECT_EQ(alpha(corner, def.size - 1), 0);
    }
    EXPECT_EQ(alpha(def.size / 2, def.size / 2), 255) << "the plate fills the middle";
    // The plate is orange-brown; its red, yellow and blue screws are there too.
    int strongRed = 0, strongBlue = 0;
    for (std::size_t i = 0; i < icon->rgba.size(); i += 4)
    {
        const int r = icon->rgba[i], g = icon->rgba[i + 1], b = icon->rgba[i + 2];
        // Adds 1 for a matching pixel and 0 otherwise. Asking for full alpha leaves out the
        // half-transparent pixels at the model's edge.
        strongRed += icon->rgba[i + 3] == 255 && r > 150 && g < 90 && b < 90;
        strongBlue += icon->rgba[i + 3] == 255 && b > 120 && r < 80;
    }
    EXPECT_GT(strongRed, 0);
    EXPECT_GT(strongBlue, 0);
    EXPECT_EQ(runtime.ActiveScene(), nullptr) << "the level scene is gone once drawn";
}

} // namespace
