// soundgen: writes the game's synthesised sounds as WAV files.
//   soundgen <output folder> [sound table]
// The sound table (by default sounds.json next to the output folder) names each
// effect's clip file and the music's; a name not ending in .wav is written as
// a .wav file of the same base name.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/WavFile.h"
#include "tools/soundgen/Sounds.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace
{
fs::path WavName(const std::string& clip)
{
    fs::path name = fs::path(clip).filename();
    if (name.extension() != ".wav")
    {
        std::cerr << "soundgen: " << clip << " is not a .wav name; writing " << name.stem().string()
                  << ".wav\n";
        name.replace_extension(".wav");
    }
    return name;
}

bool Write(const fs::path& file, platform::AudioClip clip)
{
    if (std::string error = platform::SaveWav(file, clip); !error.empty())
    {
        std::cerr << "soundgen: " << error << '\n';
        return false;
    }
    short peak = 0;
    for (short s : clip.samples)
        peak = std::max<short>(peak, static_cast<short>(s < 0 ? -(s + 1) : s));
    std::printf("%-16s %6.3f s  peak %.2f\n", file.filename().c_str(), clip.seconds, peak / 32767.0);
    return true;
}

// The clip name stored under `key` of a table entry, or empty.
std::string ClipOf(const Json& entry)
{
    const auto clip = entry.find("clip");
    return entry.is_object() && clip != entry.end() && clip->is_string() ? clip->get<std::string>()
                                                                         : std::string();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: soundgen <output folder> [sound table]\n";
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path tableFile = argc == 3 ? fs::path(argv[2]) : out.parent_path() / "sounds.json";
    std::ifstream in(tableFile);
    const Json table = Json::parse(in, nullptr, false);
    if (!in.is_open() || !table.is_object() || !table.contains("sounds") || !table["sounds"].is_array())
    {
        std::cerr << "soundgen: " << tableFile.string()
                  << ": expected a sound table with a \"sounds\" list\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(out, ec);

    bool ok = true;
    for (const Json& entry : table["sounds"])
    {
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        const std::string clip = ClipOf(entry);
        if (type == entry.end() || !type->is_string() || clip.empty())
        {
            std::cerr << "soundgen: " << tableFile.string() << ": a sound needs a \"type\" and a \"clip\"\n";
            ok = false;
            continue;
        }
        auto effect = soundgen::MakeEffect(type->get<std::string>());
        if (!effect)
        {
            std::cerr << "soundgen: no recipe for sound type " << type->get<std::string>() << '\n';
            ok = false;
            continue;
        }
        ok = Write(out / WavName(clip), std::move(*effect)) && ok;
    }
    if (table.contains("music"))
    {
        const std::string clip = ClipOf(table["music"]);
        if (clip.empty())
        {
            std::cerr << "soundgen: " << tableFile.string() << ": the music needs a \"clip\"\n";
            ok = false;
        }
        else
            ok = Write(out / WavName(clip), soundgen::MakeMusic()) && ok;
    }
    return ok ? 0 : 1;
}
