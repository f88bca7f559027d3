// The level index: the input, cut at NUL bytes into up to four files, is a level folder to scan.

#include <cstdint>
#include <fstream>
#include <set>
#include <string_view>

#include "data/ContentIndex.h"
#include "fuzz/FuzzCheck.h"

// The bytes "A", NUL, "B" become level-01.json holding "A" and level-02.json holding "B", and no
// further files are written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    // The scratch folder is emptied on each call, so a shorter input does not see files left by
    // the one before.
    const fs::path content = fuzz::ScratchFolder();
    const fs::path levels = content / "levels";
    fs::create_directories(levels);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int file = 1; file <= 4; ++file)
    {
        // The fourth file takes all that remains, including further NUL bytes.
        const std::size_t cut = file < 4 ? rest.find('\0') : std::string_view::npos;
        const std::string_view part = rest.substr(0, cut);
        std::ofstream(levels / ("level-0" + std::to_string(file) + ".json"), std::ios::binary)
            .write(part.data(), static_cast<std::streamsize>(part.size()));
        // Leaves before the step past the NUL, because npos + 1 wraps round to 0.
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }

    const platform::Result<boltworks::ContentIndex> index = boltworks::ContentIndex::Scan(content);
    // Whatever the files hold, the scan itself must succeed; complaints about single files belong
    // in Problems().
    fuzz::Check(index.IsOk(), "a readable level folder refused", index.Error());
    const boltworks::ContentIndex& i = index.Value();
    for (const std::string& problem : i.Problems())
        fuzz::CheckMessage(problem, levels.generic_string());
    std::set<std::string> seen;
    for (const std::string& name : i.SceneNames())
    {
        fuzz::Check(seen.insert(name).second, "a scene name listed twice", name);
        fuzz::Check(i.HasLevel(name), "a listed scene that the index does not have", name);
        const auto path = i.LevelPath(name);
        fuzz::Check(path.IsOk(), "a listed scene without a file", path.Error());
        fuzz::Check(path.Value().parent_path() == levels, "a scene whose file is outside the level folder",
                    path.Value().string());
    }
    // Names shaped like paths, and the empty name, must be refused with a proper message unless a
    // level really has that scene name. The empty source lets the message start with anything.
    for (std::string_view probe : {"../levels/level-01", "Level 1/..", ""})
        if (!i.HasLevel(probe)) fuzz::CheckMessage(i.LevelPath(probe).Error(), "");
    return 0;
}
