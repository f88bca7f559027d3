/*
 * Reads the level list into rows in play order, with every scene and file name checked against the
 * content index. ParseLevelList and LoadLevelList both run ReadList, which reads one ReadRow per
 * entry; a broken rule goes to Fail or Expected, and the code after those calls relies on them not
 * returning. Lesser findings go into the list's Warnings and leave the list usable. Only
 * LoadLevelList compares the icons with ContentHash fingerprints, and only it can build a list
 * without a file.
 */
#include "data/LevelList.h"

#include <map>
#include <set>
#include <system_error>

#include "data/JsonFields.h"

namespace boltworks
{
namespace
{
using namespace fields;

constexpr std::string_view SceneWhat =
    "the scene name of a level in the levels folder, without ',' (e.g. \"Level 1\")";

// An absent key reads as false, so a row names just the flags it turns on. A present one must be a
// real boolean: 1 or "true" is refused.
bool ReadFlag(const Json& object, const std::string& path, std::string_view key)
{
    const Json* value = Find(object, key);
    if (!value) return false;
    if (!value->is_boolean()) Expected(Member(path, key), "true or false", *value);
    return value->get<bool>();
}

// `at` is the entry's place in the document and leads every message about it. The scene is read
// first because the file name is then checked against the file the index holds for that scene.
LevelListRow ReadRow(const Json& entry, const std::string& at, const ContentIndex& index)
{
    ReadObject(entry, at, "an object with \"scene\", \"file\" and \"icon\"");
    CheckFields(entry, at, {"scene", "file", "icon", "hard", "boosters"});
    LevelListRow row;

    const std::string scenePath = Member(at, "scene");
    const Json& scene = Require(entry, at, "scene", SceneWhat);
    row.Scene = ReadString(scene, scenePath, SceneWhat, true, MaxNameLength);
    // A scene named "A,B" would come back from the stored order as two levels, "A" and "B".
    if (row.Scene.find(',') != std::string::npos)
        Fail(scenePath,
             "expected a scene name without ',' (the stored level order joins names with ','), got " +
                 Describe(scene));
    // This has to stay ahead of the LevelPath call below, whose Value() is taken without testing
    // for an error.
    if (!index.HasLevel(row.Scene))
        Fail(scenePath, "no level file in " + (index.Directory() / "levels").generic_string() +
                            " holds the scene " + Describe(scene));

    const std::string filePath = Member(at, "file");
    row.File =
        ReadFileName(Require(entry, at, "file", "the level's file name, e.g. \"level-01.json\""), filePath);
    const std::filesystem::path found = index.LevelPath(row.Scene).Value();
    // The "file" field is a cross-check and selects nothing: if the index found the scene in
    // level-01.json, an entry saying level-02.json is refused.
    if (found.filename() != row.File)
        Fail(filePath, "expected \"" + found.filename().generic_string() + "\", the file that holds " +
                           Describe(scene) + ", got " + Describe(entry.at("file")));

    row.Icon = ReadFileName(Require(entry, at, "icon", "the icon's file name, e.g. \"level-01.png\""),
                            Member(at, "icon"));
    // The comparison is exact, so "level-01.PNG" is refused, and so is a bare ".png", which counts
    // as a name without an extension.
    if (std::filesystem::path(row.Icon).extension() != ".png")
        Expected(Member(at, "icon"), "a .png file name", entry.at("icon"));

    row.IsHard = ReadFlag(entry, at, "hard");
    if (const Json* boosters = Find(entry, "boosters"))
    {
        const std::string path = Member(at, "boosters");
        ReadObject(*boosters, path, "an object such as {\"AddSlot\": true}");
        CheckFields(*boosters, path, {"AddSlot", "Recolor", "Magnet"});
        row.AddSlot = ReadFlag(*boosters, path, "AddSlot");
        row.Recolor = ReadFlag(*boosters, path, "Recolor");
        row.Magnet = ReadFlag(*boosters, path, "Magnet");
    }
    return row;
}

LevelList ReadList(const Json& root, const ContentIndex& index)
{
    ReadObject(root, "", "a JSON object with \"levels\"");
    CheckFields(root, "", {"levels"});
    constexpr std::string_view what = "an array of levels in play order, at least one";
    const Json& entries = ReadArray(Require(root, "", "levels", what), "levels", what, true, MaxListedLevels);
    // Exactly MaxListedLevels entries pass; one more is refused before any row is read.
    if (entries.size() > MaxListedLevels)
        Fail("levels", "expected at most " + std::to_string(MaxListedLevels) + " levels, got " +
                           std::to_string(entries.size()));

    LevelList list;
    // Maps each scene to the index of its row, so that a duplicate can be reported with the place
    // of the first one. The loop after the rows uses it again to find levels the list leaves out.
    std::map<std::string, std::size_t, std::less<>> seen;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const std::string at = Element("levels", i);
        LevelListRow row = ReadRow(entries[i], at, index);
        if (const auto it = seen.find(row.Scene); it != seen.end())
            Fail(Member(at, "scene"),
                 "\"" + row.Scene + "\" is already listed at " + Element("levels", it->second));
        // Must come before the push_back, which moves the row and leaves its Scene unspecified.
        seen.emplace(row.Scene, i);
        list.Levels.push_back(std::move(row));
    }
    for (const std::string& name : index.SceneNames())
        if (!seen.count(name))
            list.Warnings.push_back(index.LevelPath(name).Value().generic_string() + ": the scene \"" + name +
                                    "\" is not in the level list; it is played only when loaded by name");
    return list;
}

// The fingerprints the icons were drawn from: icon file name -> level file fingerprint.
std::map<std::string, std::string> ReadSources(const Json& root)
{
    ReadObject(root, "", "an object of icon file names and level file fingerprints");
    if (root.size() > MaxListedLevels)
        Fail("", "expected at most " + std::to_string(MaxListedLevels) + " icons, got " +
                     std::to_string(root.size()));
    std::map<std::string, std::string> sources;
    for (const auto& [icon, hash] : root.items())
    {
        if (HasPathCharacters(icon)) Fail(icon, "expected a plain icon file name");
        const std::string value = ReadString(hash, icon, "a fingerprint of 16 hexadecimal digits", true, 16);
        // Demands the exact form ContentHash writes, 16 lower-case digits, so CheckIcons can
        // compare fingerprints as plain strings. The same number in upper case is refused here
        // instead of never matching there.
        if (value.size() != 16 || value.find_first_not_of("0123456789abcdef") != std::string::npos)
            Expected(icon, "a fingerprint of 16 hexadecimal digits", hash);
        sources.emplace(icon, value);
    }
    return sources;
}

// Adds warnings and never rejects the list. If the fingerprint file cannot be read, the test for
// missing pictures still runs and just the comparison with the level files is skipped.
void CheckIcons(LevelList& list, const ContentIndex& index)
{
    const std::filesystem::path folder = index.Directory() / IconFolder;
    const std::filesystem::path sourcesFile = folder / IconSourcesFile;
    std::map<std::string, std::string> sources;
    bool sourcesRead = false;
    if (auto read =
            LoadGuarded<std::map<std::string, std::string>>(sourcesFile, MaxLevelListBytes, ReadSources))
    {
        sources = std::move(read).Value();
        sourcesRead = true;
    }
    else
        list.Warnings.push_back(read.Error() + "; the icons cannot be checked against their levels");

    for (const LevelListRow& row : list.Levels)
    {
        // Joining an empty name would give the folder itself, which would then be reported as a
        // missing picture.
        if (row.Icon.empty()) continue;
        const std::filesystem::path icon = folder / row.Icon;
        std::error_code ec;
        // With an error code the call returns false instead of throwing, so an icon that cannot be
        // examined is reported as missing too.
        if (!std::filesystem::is_regular_file(icon, ec))
        {
            list.Warnings.push_back(icon.generic_string() + ": missing; \"" + row.Scene +
                                    "\" shows no picture until the icons are drawn (tools/icongen)");
            continue;
        }
        if (!sourcesRead) continue;
        const std::filesystem::path levelFile = index.LevelPath(row.Scene).Value();
        const std::string hash = index.FileHash(row.Scene);
        const auto recorded = sources.find(row.Icon);
        if (hash.empty() || recorded == sources.end() || recorded->second != hash)
            list.Warnings.push_back(icon.generic_string() + ": not drawn from the current " +
                                    levelFile.generic_string() + "; draw the icons again (tools/icongen)");
    }
}

} // namespace

// Icons record this value, so a change to the constants or to the digits' case makes every
// recorded fingerprint stale. Empty input returns the starting value, "cbf29ce484222325".
std::string ContentHash(std::string_view bytes)
{
    // 64-bit FNV-1a: a fingerprint that tells an edited file from its old self, not a secret.
    std::uint64_t hash = 14695981039346656037ull;
    // The bytes must be unsigned: a negative char would be sign-extended and flip the upper 56
    // bits as well. The multiplication wraps modulo 2^64, as the hash requires.
    for (unsigned char c : bytes)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the right, lowest four bits first, so leading zeros stay: 0x2F becomes fourteen
    // zeros followed by "2f".
    for (int i = 15; i >= 0; --i, hash >>= 4)
        out[static_cast<std::size_t>(i)] = Digits[hash & 0xF];
    return out;
}

platform::Result<LevelList> ParseLevelList(std::string_view text, std::string_view source,
                                           const ContentIndex& index)
{
    return ParseGuarded<LevelList>(text, source, MaxLevelListBytes,
                                   [&index](const Json& root) { return ReadList(root, index); });
}

platform::Result<LevelList> LoadLevelList(const ContentIndex& index)
{
    const std::filesystem::path file = index.Directory() / "levels.json";
    std::error_code ec;
    // Only a definite absence takes the fallback. When the check itself fails, for example on a
    // folder without access, the load below runs, so an existing list is not silently replaced by
    // the default order.
    if (!std::filesystem::exists(file, ec) && !ec)
    {
        LevelList list;
        // The values are positional and must follow the field order of LevelListRow. An index
        // without levels gives an empty list and no warning.
        for (const std::string& name : index.SceneNames())
            list.Levels.push_back(LevelListRow{name,
                                               index.LevelPath(name).Value().filename().generic_string(), "",
                                               false, false, false, false});
        if (!list.Levels.empty())
            list.Warnings.push_back(file.generic_string() +
                                    ": missing; the levels play in file-name order, none hard, no boosters");
        return list;
    }
    auto list = LoadGuarded<LevelList>(file, MaxLevelListBytes,
                                       [&index](const Json& root) { return ReadList(root, index); });
    if (list) CheckIcons(list.Value(), index);
    return list;
}

} // namespace boltworks
