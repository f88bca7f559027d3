// The colour-blind symbols as the real renderer draws them through the game's window: with the mode
// on, the middle of a screw's head and of a box's front is the symbol's white; off, their colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "data/LevelFile.h"
#include "meta/KeyConstants.h"
#include "platform/camera/Camera.h"
#include "platform/render/ImageFile.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"
#include "scenes/Looks.h"
#include "tests/app/WindowGame.h"
#include "ui/CanvasManager.h"

namespace
{
constexpr float Frame = 1.0f / 60.0f;

constexpr const char* RedLevel = R"({
  "name": "Symbols",
  "settings": {"OpenSlots": 1, "OpenWaitSlots": 5, "MinZoom": 0, "MaxZoom": 1.2},
  "parts": [{"name": "Plate", "shape": "box", "size": [0.8, 0.5, 0.06], "position": [0, 0, 0],
             "rotation": [0, 0, 0], "color": "#F6C177", "bolts": ["Reds"]}],
  "bolts": [{"name": "Reds", "position": [0, 0, -0.04], "rotation": [0, 180, 0],
             "screws": ["Red", "Red", "Red"]}]
})";

struct SymbolPicture : WindowGame
{
    std::filesystem::path shot;

    void SetUp() override
    {
        OpenWindow();
        if (IsSkipped() || HasFatalFailure()) return;
        auto level = boltworks::ParseLevel(RedLevel, "symbols.json");
        ASSERT_TRUE(level) << level.Error();
        runtime->GetSettings().SetInt(boltworks::KeyConstants::ColorBlind, 1);
        boltworks::RegisterLevelScene(*runtime, *content, level.Value(), {.intro = false});
        ASSERT_TRUE(runtime->Scenes().LoadScene("Symbols"));
        for (int i = 0; i < 3; ++i)
            window->Frame(Frame);
        shot = std::filesystem::temp_directory_path() / ("symbols-" + std::to_string(getpid()) + ".png");
    }
    void TearDown() override
    {
        std::filesystem::remove(shot);
        WindowGame::TearDown();
    }

    // The drawn colour at a world point: the mean of the 3 x 3 pixels around it.
    platform::Vec3 ColourAt(const platform::Vec3& world)
    {
        EXPECT_TRUE(window->SaveScreenshot(shot));
        std::string error;
        const std::optional<platform::Image> image = platform::LoadPng(shot, error);
        EXPECT_TRUE(image) << error;
        if (!image) return platform::Vec3(0.0f);
        const auto* camera = platform::Camera::Main(*runtime->ActiveScene());
        const platform::Vec3 p = camera->WorldToScreenPoint(world, runtime->GetScreen());
        // The picture may be larger than the screen's points; rows run from the top.
        const float scale =
            static_cast<float>(image->width) / static_cast<float>(runtime->GetScreen().Width());
        const int cx = static_cast<int>(p.x * scale);
        const int cy = static_cast<int>((static_cast<float>(runtime->GetScreen().Height()) - p.y) * scale);
        platform::Vec3 sum(0.0f);
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x)
            {
                const std::size_t i = (static_cast<std::size_t>(y) * image->width + x) * 4;
                sum += platform::Vec3(image->rgba[i], image->rgba[i + 1], image->rgba[i + 2]);
            }
        return sum / 9.0f;
    }
    // The drawn row through a world point: its pixels' colours and the point's place in it, and how
    // many picture pixels one screen pixel is.
    struct Row
    {
        std::vector<platform::Vec3> pixels;
        int at = 0;
        float scale = 1.0f;
    };
    Row RowThrough(const platform::Vec3& world)
    {
        Row row;
        EXPECT_TRUE(window->SaveScreenshot(shot));
        std::string error;
        const std::optional<platform::Image> image = platform::LoadPng(shot, error);
        EXPECT_TRUE(image) << error;
        if (!image) return row;
        const auto* camera = platform::Camera::Main(*runtime->ActiveScene());
        const platform::Vec3 p = camera->WorldToScreenPoint(world, runtime->GetScreen());
        row.scale = static_cast<float>(image->width) / static_cast<float>(runtime->GetScreen().Width());
        row.at = static_cast<int>(p.x * row.scale);
        const int y = static_cast<int>((static_cast<float>(runtime->GetScreen().Height()) - p.y) * row.scale);
        for (int x = 0; x < image->width; ++x)
        {
            const std::size_t i = (static_cast<std::size_t>(y) * image->width + x) * 4;
            row.pixels.emplace_back(image->rgba[i], image->rgba[i + 1], image->rgba[i + 2]);
        }
        return row;
    }
    static bool White(const platform::Vec3& c) { return c.r > 190 && c.g > 190 && c.b > 190; }
    static bool Red(const platform::Vec3& c) { return c.r > 140 && c.g < 110 && c.b < 110; }
};

TEST_F(SymbolPicture, TheModeDrawsTheSymbolOnTheScrewHeadAndTheBoxFrontAndOffDrawsTheirColour)
{
    boltworks::LevelManager& level = *boltworks::LevelManager::Instance;
    const auto& stack = runtime->ActiveScene()->Find("Reds")->GetComponent<boltworks::BoltManager>()->Screws;
    // The middle of the top screw's cap, and of the red box's front.
    const platform::Vec3 cap =
        stack.back()->GetNode().TransformPoint({0, 0, boltworks::looks::ScrewHeight * 0.5f});
    const platform::Vec3 front = level.slotBoxes.at(0)->GetNode().TransformPoint(
        {0, 0, -boltworks::looks::BoxBodySize.z * 0.5f / boltworks::looks::BoxRestScale});
    ASSERT_EQ(level.slotBoxes.at(0)->ColorType, boltworks::ColorType::Red);

    EXPECT_TRUE(White(ColourAt(cap))) << "the heart on the cap";
    {
        // The heart spans most of the head, on a deep shade of red: white runs across the middle, with
        // dark on both sides where the bright red of the head would lower the contrast.
        const Row row = RowThrough(cap);
        ASSERT_FALSE(row.pixels.empty());
        int left = row.at, right = row.at;
        while (left > 0 && White(row.pixels[left - 1]))
            --left;
        while (right + 1 < static_cast<int>(row.pixels.size()) && White(row.pixels[right + 1]))
            ++right;
        const auto* camera = platform::Camera::Main(*runtime->ActiveScene());
        const platform::Vec3 edge = stack.back()->GetNode().TransformPoint(
            {boltworks::looks::ScrewRadius, 0, boltworks::looks::ScrewHeight * 0.5f});
        const float headAcross = 2.0f * row.scale *
                                 std::abs(camera->WorldToScreenPoint(edge, runtime->GetScreen()).x -
                                          camera->WorldToScreenPoint(cap, runtime->GetScreen()).x);
        // The smoothed pixels at the symbol's two edges count for the share of them it covers (by
        // green, which the deep red beside it hardly has).
        const auto covered = [&](int x)
        {
            const float white = row.pixels[static_cast<std::size_t>(row.at)].g;
            const float dark = std::min(row.pixels[static_cast<std::size_t>(left - 2)].g,
                                        row.pixels[static_cast<std::size_t>(right + 2)].g);
            return std::clamp((row.pixels[static_cast<std::size_t>(x)].g - dark) / (white - dark), 0.0f,
                              1.0f);
        };
        const float symbolAcross =
            static_cast<float>(right - left + 1) + covered(left - 1) + covered(right + 1);
        EXPECT_GE(symbolAcross / headAcross, 0.55f) << symbolAcross << " of " << headAcross << " pixels";
        for (const int side : {left - 2, right + 2})
        {
            const platform::Vec3 c = row.pixels[static_cast<std::size_t>(side)];
            EXPECT_LT(c.r + c.g + c.b, 3 * 110.0f)
                << "beside the symbol: " << c.r << " " << c.g << " " << c.b;
        }
    }
    EXPECT_TRUE(White(ColourAt(front))) << "the heart on the box";

    auto& canvas = dynamic_cast<boltworks::CanvasManager&>(*level.canvasManager);
    canvas.SetColorBlind(false);
    window->Frame(Frame);
    const platform::Vec3 capOff = ColourAt(cap), frontOff = ColourAt(front);
    EXPECT_TRUE(Red(capOff)) << capOff.r << " " << capOff.g << " " << capOff.b;
    EXPECT_TRUE(Red(frontOff)) << frontOff.r << " " << frontOff.g << " " << frontOff.b;
}
} // namespace
