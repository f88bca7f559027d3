#include "platform/datafolder/DataFolder.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace platform
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* GameFolder = "boltworks";

bool HoldsSomething(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_directory(folder, ec) && !fs::is_empty(folder, ec) && !ec;
}

std::optional<fs::path> PreferencePath()
{
#if defined(__unix__) && !defined(__ANDROID__)
    // The preference path takes $XDG_DATA_HOME as it stands; an empty or relative value is to be
    // ignored, which the earlier rule does.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && !fs::path(xdg).is_absolute()) return std::nullopt;
#endif
    // The preference path is the platform layer's (SDL's) to say. Its library is opened only here,
    // so that a headless run that names its data folder never loads it; without it the earlier
    // rule holds.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!sdl) return std::nullopt;
    using PrefPathFn = char* (*)(const char*, const char*);
    using FreeFn = void (*)(void*);
    const auto prefPath = reinterpret_cast<PrefPathFn>(dlsym(sdl, "SDL_GetPrefPath"));
    const auto release = reinterpret_cast<FreeFn>(dlsym(sdl, "SDL_free"));
    char* path = prefPath && release ? prefPath("", GameFolder) : nullptr;
    if (!path) return std::nullopt;
    fs::path folder(path);
    release(path);
    // It ends in a separator; the folder itself is named without one.
    if (!folder.has_filename()) folder = folder.parent_path();
    return folder;
}
} // namespace

fs::path EarlierDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / GameFolder;
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / GameFolder;
    return GameFolder;
}

fs::path ChooseDataFolder(const std::optional<fs::path>& preferred, const fs::path& earlier)
{
    if (!preferred || !preferred->is_absolute()) return earlier;
    if (*preferred != earlier && !HoldsSomething(*preferred) && HoldsSomething(earlier)) return earlier;
    return *preferred;
}

fs::path DefaultDataFolder()
{
    return ChooseDataFolder(PreferencePath(), EarlierDataFolder());
}

} // namespace platform
