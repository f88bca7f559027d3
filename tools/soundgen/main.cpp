// soundgen: writes the game's synthesised sounds as WAV files.
//   soundgen <output folder> [sound table]
// The sound table (by default sounds.json next to the output folder) names each
// effect's clip file and the music's; a name not ending in .wav is written as
// a .wav file of the same base name.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "data/SoundTable.h"
#include "platform/audio/WavFile.h"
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
    const auto table = boltworks::LoadSoundTable(tableFile);
    if (!table)
    {
        std::cerr << "soundgen: " << table.Error() << '\n';
        return 1;
    }
    std::error_code ec;
    fs::create_directories(out, ec);

    bool ok = true;
    for (const boltworks::SoundRow& row : table.Value().Sounds)
    {
        const std::string type(boltworks::SoundTypeName(row.Type));
        auto effect = soundgen::MakeEffect(type);
        if (!effect)
        {
            std::cerr << "soundgen: no recipe for sound type " << type << '\n';
            ok = false;
            continue;
        }
        ok = Write(out / WavName(row.Clip), std::move(*effect)) && ok;
    }
    ok = Write(out / WavName(table.Value().Music.Clip), soundgen::MakeMusic()) && ok;
    return ok ? 0 : 1;
}
