// Draws the icon of every level of the level list into the content folder's icons/, and
// records which version of each level file it was drawn from:
//   SDL_VIDEODRIVER=offscreen icongen CONTENT_DIR

#include <fstream>
#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "data/LevelList.h"
#include "platform/render/ImageFile.h"
#include "platform/window/Window.h"
#include "tools/icongen/IconDrawing.h"

namespace
{
int Fail(const std::string& message)
{
    std::cerr << "icongen: " << message << "\n";
    return 1;
}

// Binary mode keeps the bytes as stored, so the hash is of the file itself.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return Fail("usage: icongen CONTENT_DIR");
    const std::filesystem::path content = argv[1];
    auto loaded = boltworks::LoadGameContent(content);
    if (!loaded) return Fail(loaded.Error());
    const boltworks::GameContent& game = loaded.Value();
    auto list = boltworks::LoadLevelList(game.index);
    if (!list) return Fail(list.Error());

    const icongen::IconDef def;
    // 256 x 4 makes a drawable of 1024 pixels a side, which DrawLevelIcon averages back down to
    // 256.
    const int pixels = def.size * def.supersample;
    platform::WindowDef window;
    window.width = window.height = pixels;
    window.offscreen = true;
    window.vsync = false;
    auto openedWindow = platform::Window::Open(window);
    if (!openedWindow) return Fail("cannot open an offscreen window: " + openedWindow.Error());
    const auto opened = std::move(openedWindow).Value();
    auto createdRenderer = platform::GlRenderer::Create();
    if (!createdRenderer) return Fail("cannot draw: " + createdRenderer.Error());
    auto renderer = std::move(createdRenderer).Value();
    platform::Runtime runtime{platform::RuntimeConfig{}};
    // The size comes from the window, not from `pixels`, so the frames match the drawable that was
    // really opened.
    runtime.GetScreen().SetSize(opened->DrawableWidth(), opened->DrawableHeight());

    const std::filesystem::path folder = content / boltworks::IconFolder;
    std::filesystem::create_directories(folder);
    // The ordered kind keeps insertion order, so the file lists the icons as the level list does.
    nlohmann::ordered_json sources = nlohmann::ordered_json::object();
    // The first failure ends the run: icons saved so far stay on disk, but the sources file is
    // written only after the loop and keeps its earlier content.
    for (const boltworks::LevelListRow& row : list.Value().Levels)
    {
        auto level = game.index.LoadLevel(row.Scene);
        if (!level) return Fail(level.Error());
        std::string error;
        auto icon = icongen::DrawLevelIcon(runtime, *renderer, level.Value(), game, def, error);
        if (!icon) return Fail(error);
        if (!platform::SavePng(*icon, folder / row.Icon))
            return Fail("cannot write " + (folder / row.Icon).string());
        // Recorded only after SavePng succeeded, so no entry stands for an icon that was not
        // written.
        sources[row.Icon] = boltworks::ContentHash(ReadBytes(game.index.LevelPath(row.Scene).Value()));
        std::cout << "icongen: " << row.Scene << " -> " << (folder / row.Icon).generic_string() << "\n";
    }
    std::ofstream(folder / boltworks::IconSourcesFile) << sources.dump(2) << "\n";
    // Released while the window is still open, since freeing GL objects needs their context.
    renderer.reset();
    return 0;
}
