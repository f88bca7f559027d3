// Shipped levels drawn by the real renderer (offscreen, the phone's 540 x 960 with 4x
// multisampling) look the same with small meshes in their coarser versions as in full detail:
// the coarse versions only leave out steps a phone's pixels cannot show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "platform/render/GlRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Fonts.h"
#include "platform/window/Window.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"

namespace
{

using namespace platform;

constexpr int Width = 540, Height = 960;
// Compared over squares of this many pixels: a pixel's edge may move by one, a piece may not.
constexpr int Block = 4;

struct Difference
{
    double mean = 0.0;            // per channel, 0..255, over every pixel
    int largestBlock = 0;         // the largest difference of a block's mean, 0..255
    double blocksOverTenth = 0.0; // the share of blocks whose mean differs by more than 10 %
};

Difference Compare(const Image& a, const Image& b)
{
    Difference d;
    double total = 0.0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) total += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    d.mean = total / double(a.rgba.size() / 4 * 3);
    int blocks = 0, over = 0;
    for (int by = 0; by + Block <= a.height; by += Block)
        for (int bx = 0; bx + Block <= a.width; bx += Block)
        {
            int sums[2][3] = {};
            for (int y = by; y < by + Block; ++y)
                for (int x = bx; x < bx + Block; ++x)
                    for (int c = 0; c < 3; ++c)
                    {
                        const std::size_t i =
                            (std::size_t(y) * std::size_t(a.width) + std::size_t(x)) * 4 + c;
                        sums[0][c] += a.rgba[i];
                        sums[1][c] += b.rgba[i];
                    }
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(sums[0][c] - sums[1][c]) / (Block * Block));
            d.largestBlock = std::max(d.largestBlock, worst);
            over += worst > 25;
            ++blocks;
        }
    d.blocksOverTenth = double(over) / double(std::max(blocks, 1));
    return d;
}

class DetailLook : public ::testing::TestWithParam<const char*>
{
};

TEST_P(DetailLook, CoarserMeshesWhereSmallLookAsFullDetail)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowDef def;
    def.width = Width;
    def.height = Height;
    def.offscreen = true;
    def.vsync = false;
    auto opened = Window::Open(def);
    if (!opened) GTEST_SKIP() << "no GL context can be made here: " << opened.Error();
    const auto window = std::move(opened).Value();
    auto created = GlRenderer::Create();
    ASSERT_TRUE(created) << created.Error();
    const auto renderer = std::move(created).Value();
    auto content = boltworks::LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
    ASSERT_TRUE(content) << content.Error();

    RuntimeConfig config;
    config.screenWidth = Width;
    config.screenHeight = Height;
    Runtime runtime(std::move(config));
    runtime.GetScreen().SetSize(window->DrawableWidth(), window->DrawableHeight());
    Fonts fonts{Fonts::DefaultPath(), &std::cerr};
    runtime.GetServices().Add(fonts);
    boltworks::RegisterGameScenes(runtime, content.Value(), {.intro = false});
    ASSERT_TRUE(runtime.Scenes().LoadScene(GetParam()));
    runtime.Step(1.0f / 60.0f);
    runtime.Step(1.0f / 60.0f);
    ASSERT_NE(runtime.ActiveScene(), nullptr);

    const auto draw = [&](bool levelOfDetail, std::size_t& triangles)
    {
        renderer->style.levelOfDetail = levelOfDetail;
        renderer->Render(runtime.GetScreen(), runtime.ActiveScene(), nullptr);
        triangles = renderer->Triangles();
        Image image = renderer->ReadPixels();
        window->SwapBuffers();
        return image;
    };
    std::size_t fullTriangles = 0, coarseTriangles = 0;
    const Image full = draw(false, fullTriangles);
    const Image coarse = draw(true, coarseTriangles);
    ASSERT_EQ(full.rgba.size(), coarse.rgba.size());
    ASSERT_FALSE(full.rgba.empty());

    // The screws, boxes and wait slots are small on a phone's screen: most of their triangles go.
    EXPECT_LT(double(coarseTriangles), 0.7 * double(fullTriangles))
        << coarseTriangles << " of " << fullTriangles << " triangles drawn";
    const Difference d = Compare(full, coarse);
    EXPECT_LT(d.mean, 1.0) << "mean difference per channel";
    // A piece left out or drawn in another colour would change whole blocks; edges move a pixel.
    EXPECT_LE(d.largestBlock, 64) << "the largest difference of a 4 x 4 block";
    EXPECT_LT(d.blocksOverTenth, 0.01) << "the share of blocks that differ by more than 10 %";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, DetailLook, ::testing::Values("Level 6", "Level 26"),
                         [](const auto& info) { return std::to_string(info.index == 0 ? 6 : 26); });

} // namespace
