/*
 * Reads the sound table so that each sound ends up with exactly one row, plus one entry for the
 * music. Parsing and loading share ReadTable, which refuses a second row for a sound as it goes
 * and looks for sounds without a row at the end. SoundTable::Find serves both of those checks as
 * well as later lookups.
 */
#include "data/SoundTable.h"

#include "data/JsonFields.h"

namespace boltworks
{
namespace
{
using namespace fields;

std::string SoundNameList()
{
    std::string out;
    for (std::string_view n : SoundTypeNames)
        out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

float ReadVolume(const Json& object, const std::string& path)
{
    return ReadFloat(Require(object, path, "volume", NumberIn(0, 1)), Member(path, "volume"), 0.0f, 1.0f);
}

SoundTable ReadTable(const Json& root)
{
    ReadObject(root, "", "a JSON object with sounds and music");
    CheckFields(root, "", {"sounds", "music"});
    SoundTable table;

    constexpr std::string_view what = "an array of {\"type\", \"clip\", \"volume\"} rows, one per sound";
    const Json& rows =
        ReadArray(Require(root, "", "sounds", what), "sounds", what, false, SoundTypeNames.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const std::string at = Element("sounds", i);
        ReadObject(rows[i], at, "an object with \"type\", \"clip\" and \"volume\"");
        CheckFields(rows[i], at, {"type", "clip", "volume"});
        const Json& type = Require(rows[i], at, "type", "a sound name");
        // A type that is not a string is treated like an unknown name, so both get the same
        // message with the list of valid names.
        const std::optional<SoundType> t =
            type.is_string() ? SoundTypeFromName(type.get<std::string>()) : std::nullopt;
        if (!t) Expected(Member(at, "type"), "a sound name (one of " + SoundNameList() + ")", type);
        // Searches the rows read so far, so the second of two rows for one sound is the one
        // reported.
        if (table.Find(*t)) Expected(Member(at, "type"), "a sound that has no row yet", type);
        SoundRow row;
        row.Type = *t;
        row.Clip = ReadFileName(Require(rows[i], at, "clip", "a plain file name"), Member(at, "clip"));
        row.Volume = ReadVolume(rows[i], at);
        table.Sounds.push_back(std::move(row));
    }
    // Every effect needs a clip: a sound left out would silently never play.
    std::string missing;
    // Together with the duplicate check above, this leaves one row per sound. All missing names
    // are gathered first, so one message reports them together.
    for (std::string_view name : SoundTypeNames)
        if (!table.Find(*SoundTypeFromName(name)))
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    // A comma in the joined text means at least two names: "A" is followed by "has none", "A, B"
    // by "have none".
    if (!missing.empty())
        Fail("sounds", "expected a row for every sound, but " + missing +
                           (missing.find(',') == std::string::npos ? " has none" : " have none"));

    const Json& music = ReadObject(Require(root, "", "music", "an object with clip and volume"), "music",
                                   "an object with clip and volume");
    CheckFields(music, "music", {"clip", "volume"});
    table.Music.Clip = ReadFileName(Require(music, "music", "clip", "a plain file name"), "music.clip");
    table.Music.Volume = ReadVolume(music, "music");
    return table;
}

} // namespace

// The pointer refers into Sounds, so adding rows or destroying the table invalidates it.
const SoundRow* SoundTable::Find(SoundType type) const
{
    for (const SoundRow& row : Sounds)
        if (row.Type == type) return &row;
    return nullptr;
}

platform::Result<SoundTable> ParseSoundTable(std::string_view text, std::string_view source)
{
    return ParseGuarded<SoundTable>(text, source, MaxSoundTableBytes, ReadTable);
}

platform::Result<SoundTable> LoadSoundTable(const std::filesystem::path& file)
{
    return LoadGuarded<SoundTable>(file, MaxSoundTableBytes, ReadTable);
}

} // namespace boltworks
