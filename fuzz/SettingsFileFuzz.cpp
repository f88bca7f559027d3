// The settings store: any bytes as the settings file. Opening never fails the game: a damaged file is
// moved aside (one line), and whatever store comes out keeps what is written to it.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/settings/Settings.h"

namespace
{
void CheckLines(const std::string& log)
{
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        fuzz::CheckMessage(line, "boltworks: ");
    fuzz::Check(count <= 2, "more than two lines for one opening", log);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = fuzz::ScratchFolder() / "settings.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::ostringstream log;
    auto settings = platform::Settings::Open(file, log);
    CheckLines(log.str());
    for (const platform::Settings::Entry& e : settings->All())
        if (e.kind == platform::Settings::Kind::Int)
            fuzz::Check(settings->ReadInt(e.key).status == platform::Settings::ReadStatus::Found,
                        "a listed int unreadable");
    settings->SetInt("#money", 5);
    settings->SetString("#levels", "Level 1");
    if (!settings->IsPersistent()) return 0;
    settings.reset();

    std::ostringstream again;
    settings = platform::Settings::Open(file, again);
    // Entries it cannot read may still be counted again; nothing else may be said of a file it wrote itself.
    fuzz::Check(again.str().empty() || again.str().find(": ignored ") != std::string::npos,
                "a file the store wrote itself is reported on reopening", again.str());
    fuzz::Check(settings->GetInt("#money") == 5 && settings->GetString("#levels") == "Level 1",
                "a stored value lost on reopening");
    return 0;
}
