// soundgen: writes the game's synthesised sounds as WAV files, or measures them.
//   soundgen <output folder> [sound table]
//   soundgen --measure <sound folder> [sound table]
// The sound table (by default sounds.json next to the sound folder) names each
// effect's clip file and the music's; a name not ending in .wav is written as
// a .wav file of the same base name. Every clip written or measured gets one
// line of figures (see Report.h).

#include <filesystem>
#include <iostream>
#include <string>

#include "data/SoundTable.h"
#include "platform/audio/WavFile.h"
#include "tools/soundgen/Report.h"
#include "tools/soundgen/Sounds.h"

namespace fs = std::filesystem;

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
    const auto table = boltworks::LoadSoundTable(tableFile);
    if (!table)
    {
        std::cerr << "soundgen: " << table.Error() << '\n';
        return 1;
    }
    if (!measure)
    {
        std::error_code ec;
        fs::create_directories(out, ec);
    }
    soundgen::ReportHeader(std::cout);

    bool ok = true;
    for (const boltworks::SoundRow& row : table.Value().Sounds)
    {
        const std::string type(boltworks::SoundTypeName(row.Type));
        if (measure)
        {
            ok = Measure(out / WavName(row.Clip), false) && ok;
            continue;
        }
        if (!soundgen::HasEffect(type))
        {
            std::cerr << "soundgen: no recipe for sound type " << type << '\n';
            ok = false;
            continue;
        }
        auto effect = soundgen::MakeEffect(type);
        ok = effect && Write(out / WavName(row.Clip), std::move(*effect), false) && ok;
    }
    const fs::path music = out / WavName(table.Value().Music.Clip);
    if (measure)
        ok = Measure(music, true) && ok;
    else if (auto clip = soundgen::MakeMusic())
        ok = Write(music, std::move(*clip), true) && ok;
    else
        ok = false;
    return ok ? 0 : 1;
}
