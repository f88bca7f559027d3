// The sound table: any bytes as content/sounds.json.

#include <cstdint>
#include <string_view>

#include "data/SoundTable.h"
#include "fuzz/FuzzCheck.h"

namespace
{
// The sound rows and the music entry share this rule. Names such as "a/b", "a\b" and "a..b" all
// fail, the last although it holds no separator.
void CheckClip(const std::string& clip)
{
    fuzz::Check(!clip.empty(), "an accepted empty clip name");
    fuzz::Check(clip.find('/') == std::string::npos && clip.find('\\') == std::string::npos &&
                    clip.find("..") == std::string::npos,
                "an accepted clip name that leaves the sound folder", clip);
}
// A NaN fails both comparisons, so it is caught together with values such as -0.1 or 1.5.
void CheckVolume(float volume)
{
    fuzz::Check(volume >= 0.0f && volume <= 1.0f, "an accepted volume outside 0 to 1");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view source = "content/sounds.json";
    const auto table =
        boltworks::ParseSoundTable(std::string_view(reinterpret_cast<const char*>(data), size), source);
    if (fuzz::Refused(table, source)) return 0;
    const boltworks::SoundTable& t = table.Value();
    fuzz::Check(t.Sounds.size() == boltworks::SoundTypeNames.size(),
                "an accepted table without one row per sound");
    // The index serves both as the SoundType value and as the position in SoundTypeNames, so the
    // enum's values must run from 0 in the order of the names.
    for (std::size_t i = 0; i < boltworks::SoundTypeNames.size(); ++i)
    {
        const boltworks::SoundRow* row = t.Find(static_cast<boltworks::SoundType>(i));
        fuzz::Check(row != nullptr, "a sound without its row", boltworks::SoundTypeNames[i]);
        CheckClip(row->Clip);
        CheckVolume(row->Volume);
    }
    CheckClip(t.Music.Clip);
    CheckVolume(t.Music.Volume);
    return 0;
}
