// soundgen: writes the game's synthesised sounds as WAV files, or measures them.
//   soundgen <output folder> [sound table]
//   soundgen --measure <sound folder> [sound table]
// The sound table (by default sounds.json next to the sound folder) names each
// effect's clip file and the music's; a name not ending in .wav is written as
// a .wav file of the same base name. Every clip written or measured gets one
// line of figures (see Report.h).

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/WavFile.h"
#include "tools/soundgen/Report.h"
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

bool Write(const fs::path& file, platform::AudioClip clip, bool loop)
{
    if (std::string error = platform::SaveWav(file, clip); !error.empty())
    {
        std::cerr << "soundgen: " << error << '\n';
        return false;
    }
    soundgen::Report(std::cout, file.filename().string(), clip, loop);
    return true;
}

bool Measure(const fs::path& file, bool loop)
{
    const platform::WavLoad loaded = platform::LoadWav(file);
    if (!loaded)
    {
        std::cerr << "soundgen: " << loaded.error << '\n';
        return false;
    }
    soundgen::Report(std::cout, file.filename().string(), *loaded.clip, loop);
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
    const bool measure = argc > 1 && std::string(argv[1]) == "--measure";
    const int first = measure ? 2 : 1;
    if (argc < first + 1 || argc > first + 2)
    {
        std::cerr << "usage: soundgen <output folder> [sound table]\n"
                     "       soundgen --measure <sound folder> [sound table]\n";
        return 2;
    }
    const fs::path out = argv[first];
    const fs::path tableFile =
        argc == first + 2 ? fs::path(argv[first + 1]) : out.parent_path() / "sounds.json";
    std::ifstream in(tableFile);
    const Json table = Json::parse(in, nullptr, false);
    if (!in.is_open() || !table.is_object() || !table.contains("sounds") || !table["sounds"].is_array())
    {
        std::cerr << "soundgen: " << tableFile.string()
                  << ": expected a sound table with a \"sounds\" list\n";
        return 1;
    }
    if (!measure)
    {
        std::error_code ec;
        fs::create_directories(out, ec);
    }
    soundgen::ReportHeader(std::cout);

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
        if (measure)
        {
            ok = Measure(out / WavName(clip), false) && ok;
            continue;
        }
        if (!soundgen::HasEffect(type->get<std::string>()))
        {
            std::cerr << "soundgen: no recipe for sound type " << type->get<std::string>() << '\n';
            ok = false;
            continue;
        }
        auto effect = soundgen::MakeEffect(type->get<std::string>());
        ok = effect && Write(out / WavName(clip), std::move(*effect), false) && ok;
    }
    if (table.contains("music"))
    {
        const std::string clip = ClipOf(table["music"]);
        if (clip.empty())
        {
            std::cerr << "soundgen: " << tableFile.string() << ": the music needs a \"clip\"\n";
            ok = false;
        }
        else if (measure)
            ok = Measure(out / WavName(clip), true) && ok;
        else
        {
            auto music = soundgen::MakeMusic();
            ok = music && Write(out / WavName(clip), std::move(*music), true) && ok;
        }
    }
    return ok ? 0 : 1;
}
