/*
 * Turns level text into a checked LevelFile, or into one error message that names the bad field.
 * ParseLevel and LoadLevelFile both hand ReadLevel to the guarded helpers, which catch what the
 * readers throw, so the first bad field ends the read. ReadLevel walks the JSON top down, passing
 * each reader its value and the path to it. One NameSpace goes through parts, bolts and rails to
 * keep their names unique. References between parts, bolts and the tutorial can only be checked
 * once the lists are complete, so that comes last. LevelWarnings then looks at a finished level
 * for things that load but play badly.
 */
#include "data/LevelFile.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "data/JsonFields.h"

namespace boltworks
{
namespace
{
using namespace fields;

// Builds the list of accepted colours for ReadBolt's message from ColorTypeNames, so the text
// follows that table.
std::string ColorNameList()
{
    std::string out;
    // Starts at 1 because entry 0 is not offered as a screw colour. The name becomes a std::string
    // first, since a string_view cannot be added to a character pointer.
    for (std::size_t i = 1; i < ColorTypeNames.size(); ++i)
        out += (i > 1 ? ", " : "") + std::string(ColorTypeNames[i]);
    return out;
}

// Parts, bolts and rails share one name space: the scene finds every piece by its name.
class NameSpace
{
public:
    // Records `name` as used by the field at `path`, or throws. When the name is taken, emplace
    // leaves the old entry alone and returns it, so the message can point at the first owner: a
    // second "A" at parts[1].name is told that "A" is already parts[0].name.
    void Claim(const std::string& name, const std::string& path, const Json& value)
    {
        const auto [it, added] = owners_.emplace(name, path);
        if (!added)
            Expected(path,
                     "a name not used by another part, bolt or rail (\"" + name + "\" is already " +
                         it->second + ")",
                     value);
    }

private:
    // Maps each name claimed so far to the path of the field that claimed it.
    std::map<std::string, std::string, std::less<>> owners_;
};

// The required field `key` of `object`: three numbers within [min, max].
platform::Vec3 RequireVec3(const Json& object, const std::string& path, std::string_view key, float min,
                           float max)
{
    // Uses Find rather than Require so that the text with the range is built only when the field
    // is missing.
    const Json* value = Find(object, key);
    if (!value) Fail(Member(path, key), "missing; expected " + Vec3In(min, max));
    return ReadVec3(*value, Member(path, key), min, max);
}

platform::Vec3 RequirePosition(const Json& object, const std::string& path)
{
    return RequireVec3(object, path, "position", -MaxCoordinate, MaxCoordinate);
}

platform::Vec3 RequireRotation(const Json& object, const std::string& path)
{
    return RequireVec3(object, path, "rotation", -MaxAngle, MaxAngle);
}

// Comparing a JSON value that is not a string with a literal gives false and does not throw, so a
// number or null also ends in the Expected message. Expected never returns, so no value is needed
// after it.
PartShape ReadShape(const Json& value, const std::string& path)
{
    if (value == "box") return PartShape::Box;
    if (value == "cylinder") return PartShape::Cylinder;
    Expected(path, "\"box\" or \"cylinder\"", value);
}

LevelSettingsData ReadSettings(const Json& value, const std::string& path)
{
    ReadObject(value, path, "an object with OpenSlots, OpenWaitSlots, MinZoom and MaxZoom");
    CheckFields(value, path, {"OpenSlots", "OpenWaitSlots", "MinZoom", "MaxZoom"});
    LevelSettingsData s;
    // Require reports an absent field and ReadInt a bad one; only the second message adds why the
    // upper limit is what it is. Zero open boxes are accepted here, while the wait slots below
    // need at least one.
    s.OpenSlots = static_cast<int>(
        ReadInt(Require(value, path, "OpenSlots", WholeNumberIn(0, BoxCount)), Member(path, "OpenSlots"), 0,
                BoxCount, WholeNumberIn(0, BoxCount, "the row has " + std::to_string(BoxCount) + " boxes")));
    s.OpenWaitSlots = static_cast<int>(ReadInt(
        Require(value, path, "OpenWaitSlots", WholeNumberIn(1, WaitSlotCount)), Member(path, "OpenWaitSlots"),
        1, WaitSlotCount,
        WholeNumberIn(1, WaitSlotCount, "the row has " + std::to_string(WaitSlotCount) + " wait slots")));
    // Distances the model moves towards the camera; zooming in never moves it away.
    const std::string minWhat = NumberIn(0, MaxZoomDistance);
    const std::string maxWhat = minWhat + " and not below MinZoom";
    // MinZoom has to be read before MaxZoom, because its value becomes MaxZoom's lower limit. With
    // MinZoom 0.5, a MaxZoom of 0.4 is refused and 0.5 is accepted.
    s.MinZoom =
        ReadFloat(Require(value, path, "MinZoom", minWhat), Member(path, "MinZoom"), 0.0f, MaxZoomDistance);
    s.MaxZoom = ReadFloat(Require(value, path, "MaxZoom", maxWhat), Member(path, "MaxZoom"), s.MinZoom,
                          MaxZoomDistance, maxWhat);
    return s;
}

// The fields parts and rails have in common.
template <class Piece>
void ReadPiece(const Json& value, const std::string& path, Piece& piece, NameSpace& names)
{
    // The caller has already checked that `value` is an object and holds no unknown fields. The
    // name is validated before it is claimed, so a malformed name is reported as such and never
    // enters the name space.
    const Json& name = Require(value, path, "name", "a name");
    piece.Name = ReadName(name, Member(path, "name"), "a name");
    names.Claim(piece.Name, Member(path, "name"), name);
    piece.Shape = ReadShape(Require(value, path, "shape", "\"box\" or \"cylinder\""), Member(path, "shape"));
    piece.Size = RequireVec3(value, path, "size", MinPartSize, MaxPartSize);
    piece.Position = RequirePosition(value, path);
    piece.Rotation = RequireRotation(value, path);
    piece.Color = ReadColor(Require(value, path, "color", "a colour \"#RRGGBB\" or \"#RRGGBBAA\""),
                            Member(path, "color"));
}

// Reads one part. The bolts it lists are checked here for form and repeats only; whether they
// exist is settled at the end of ReadLevel, as the bolts are read after the parts. An empty list
// is accepted, and LevelWarnings mentions it.
PartData ReadPart(const Json& value, const std::string& path, NameSpace& names)
{
    ReadObject(value, path, "an object describing a part");
    CheckFields(value, path, {"name", "shape", "size", "position", "rotation", "color", "bolts"});
    PartData part;
    ReadPiece(value, path, part, names);
    const std::string boltsPath = Member(path, "bolts");
    const Json& bolts = ReadArray(Require(value, path, "bolts", "an array of bolt names"), boltsPath,
                                  "an array of bolt names", false, MaxBolts);
    // The names are looked up in the parsed text, which outlives this check.
    std::unordered_set<std::string_view> listed;
    for (std::size_t i = 0; i < bolts.size(); ++i)
    {
        const std::string at = Element(boltsPath, i);
        // ReadName comes first because it refuses anything but a string, which get_ref on the next
        // line relies on. Views into part.Bolts would not do for the set: the vector moves its
        // strings when it grows.
        part.Bolts.push_back(ReadName(bolts[i], at, "a bolt name"));
        if (!listed.insert(bolts[i].get_ref<const std::string&>()).second)
            Expected(at, "each bolt listed once", bolts[i]);
    }
    return part;
}

// A rail takes a part's fields except "bolts", which is refused here as an unknown field.
RailData ReadRail(const Json& value, const std::string& path, NameSpace& names)
{
    ReadObject(value, path, "an object describing a rail");
    CheckFields(value, path, {"name", "shape", "size", "position", "rotation", "color"});
    RailData rail;
    ReadPiece(value, path, rail, names);
    return rail;
}

BoltData ReadBolt(const Json& value, const std::string& path, NameSpace& names)
{
    ReadObject(value, path, "an object describing a bolt");
    CheckFields(value, path, {"name", "position", "rotation", "screws", "offsetZ"});
    BoltData bolt;
    const Json& name = Require(value, path, "name", "a name");
    bolt.Name = ReadName(name, Member(path, "name"), "a name");
    names.Claim(bolt.Name, Member(path, "name"), name);
    bolt.Position = RequirePosition(value, path);
    bolt.Rotation = RequireRotation(value, path);
    // An empty bolt could never be tapped away, so its part could never fall.
    const std::string screwsPath = Member(path, "screws");
    const Json& screws = ReadArray(Require(value, path, "screws", "a non-empty array of colour names"),
                                   screwsPath, "a non-empty array of colour names", true, MaxScrewsPerBolt);
    // Keeps the order of the file, innermost screw first, which decides the order they come out.
    // The same colour may appear more than once.
    for (std::size_t i = 0; i < screws.size(); ++i)
    {
        const std::string at = Element(screwsPath, i);
        // The is_string test guards the get: on another type it would throw the library's own
        // exception, and the message would lose the path of the bad screw.
        const std::optional<ColorType> color =
            screws[i].is_string() ? ColorTypeFromName(screws[i].get<std::string>()) : std::nullopt;
        if (!color || *color == ColorType::None)
            Expected(at, "a colour name (one of " + ColorNameList() + ")", screws[i]);
        bolt.Screws.push_back(*color);
    }
    // Without the field, OffsetZ keeps the default set in BoltData.
    if (const Json* offset = Find(value, "offsetZ"))
        bolt.OffsetZ = ReadFloat(*offset, Member(path, "offsetZ"), MinScrewSpacing, MaxScrewSpacing);
    return bolt;
}

CameraData ReadCamera(const Json& value, const std::string& path)
{
    ReadObject(value, path, "an object with position and rotation");
    CheckFields(value, path, {"position", "rotation"});
    CameraData camera;
    camera.Position = RequirePosition(value, path);
    camera.Rotation = RequireRotation(value, path);
    return camera;
}

// Reads a tutorial that is not null; ReadLevel handles null itself. The kind is read first because
// it decides which other fields are allowed: "bolt" belongs to "tap" and is refused beside
// "booster".
TutorialData ReadTutorial(const Json& value, const std::string& path)
{
    ReadObject(value, path, "null or an object");
    TutorialData tutorial;
    constexpr std::string_view kinds = "\"tap\", \"booster\" or \"grant\"";
    const Json& kind = Require(value, path, "kind", kinds);
    if (kind == "tap")
    {
        CheckFields(value, path, {"kind", "bolt"});
        tutorial.Kind = TutorialKind::Tap;
        tutorial.Bolt =
            ReadName(Require(value, path, "bolt", "the name of a bolt"), Member(path, "bolt"), "a bolt name");
    }
    else if (kind == "booster")
    {
        CheckFields(value, path, {"kind"});
        tutorial.Kind = TutorialKind::Booster;
    }
    else if (kind == "grant")
    {
        CheckFields(value, path, {"kind", "ability"});
        tutorial.Kind = TutorialKind::Grant;
        constexpr std::string_view abilities = "\"AddSlot\", \"Recolor\" or \"Magnet\"";
        const Json& ability = Require(value, path, "ability", abilities);
        // A value that is not a string differs from all three names and fails here, so the get
        // below always finds a string.
        if (ability != "AddSlot" && ability != "Recolor" && ability != "Magnet")
            Expected(Member(path, "ability"), abilities, ability);
        tutorial.Ability = ability.get<std::string>();
    }
    else
        Expected(Member(path, "kind"), kinds, kind);
    return tutorial;
}

std::string ReadSceneName(const Json& value)
{
    constexpr std::string_view what = "a non-empty scene name without '/', '\\' or '..' (e.g. \"Level 1\")";
    std::string name = ReadName(value, "name", what);
    if (HasPathCharacters(name)) Expected("name", what, value);
    // The match is exact, so the menu's scene name is refused only in this spelling.
    if (name == "Main Menu") Expected("name", "a level's scene name (\"Main Menu\" is the menu's)", value);
    return name;
}

// Builds the whole level from the parsed root, throwing a FieldError at the first problem. It runs
// inside ParseGuarded, which turns that into the failed Result.
LevelFile ReadLevel(const Json& root)
{
    ReadObject(root, "", "a JSON object holding the level's fields at the top level");
    CheckFields(root, "",
                {"name", "settings", "parts", "bolts", "rails", "camera", "freeCamera", "tutorial"});

    LevelFile level;
    level.Name = ReadSceneName(Require(root, "", "name", "a non-empty scene name (e.g. \"Level 1\")"));
    level.Settings = ReadSettings(Require(root, "", "settings", "an object"), "settings");

    // Must be the same object for all three lists; with one each, a part and a bolt could share a
    // name unnoticed.
    NameSpace names;
    const Json& parts = ReadArray(Require(root, "", "parts", "a non-empty array of parts"), "parts",
                                  "a non-empty array of parts", true, MaxParts);
    for (std::size_t i = 0; i < parts.size(); ++i)
        level.Parts.push_back(ReadPart(parts[i], Element("parts", i), names));

    const Json& bolts = ReadArray(Require(root, "", "bolts", "an array of bolts"), "bolts",
                                  "an array of bolts", false, MaxBolts);
    for (std::size_t i = 0; i < bolts.size(); ++i)
        level.Bolts.push_back(ReadBolt(bolts[i], Element("bolts", i), names));

    // Rails may be left out, which leaves the list empty, but a null here is refused because it is
    // not an array.
    if (const Json* rails = Find(root, "rails"))
    {
        ReadArray(*rails, "rails", "an array of rails", false, MaxRails);
        for (std::size_t i = 0; i < rails->size(); ++i)
            level.Rails.push_back(ReadRail((*rails)[i], Element("rails", i), names));
    }

    if (const Json* camera = Find(root, "camera")) level.Camera = ReadCamera(*camera, "camera");
    if (const Json* free = Find(root, "freeCamera"))
    {
        if (!free->is_boolean()) Expected("freeCamera", "true or false", *free);
        level.FreeCamera = free->get<bool>();
    }

    // Unlike the camera or the rails, the tutorial may be given as null, which means the same as
    // leaving it out.
    if (const Json* tutorial = Find(root, "tutorial"); tutorial && !tutorial->is_null())
        level.Tutorial = ReadTutorial(*tutorial, "tutorial");

    // Cross references: every bolt a part names exists, and every bolt holds some part. One pass over
    // the names with a look-up table, however long the lists.
    std::unordered_map<std::string_view, std::size_t> boltIndex;
    // The keys are views of the names inside level.Bolts, so that vector must not change while the
    // table is in use. No name is dropped by emplace, since Claim has already refused duplicates.
    for (std::size_t b = 0; b < level.Bolts.size(); ++b)
        boltIndex.emplace(level.Bolts[b].Name, b);
    // One flag per bolt, by its index in level.Bolts, set when a part lists it. With bolts A and B
    // and one part listing only A, the flags end as true, false and the error names bolts[1].name.
    // Several parts may list the same bolt.
    std::vector<bool> held(level.Bolts.size(), false);
    for (std::size_t p = 0; p < level.Parts.size(); ++p)
        for (std::size_t b = 0; b < level.Parts[p].Bolts.size(); ++b)
        {
            const auto bolt = boltIndex.find(level.Parts[p].Bolts[b]);
            if (bolt == boltIndex.end())
                Expected(Element(Member(Element("parts", p), "bolts"), b), "the name of a bolt in \"bolts\"",
                         Json(level.Parts[p].Bolts[b]));
            held[bolt->second] = true;
        }
    for (std::size_t b = 0; b < level.Bolts.size(); ++b)
        if (!held[b])
            Expected(Member(Element("bolts", b), "name"), "a bolt that some part lists in its \"bolts\"",
                     Json(level.Bolts[b].Name));
    if (level.Tutorial && level.Tutorial->Kind == TutorialKind::Tap && !boltIndex.count(level.Tutorial->Bolt))
        Expected("tutorial.bolt", "the name of a bolt in \"bolts\"", Json(level.Tutorial->Bolt));
    // The first booster's tutorial opens one more wait slot: the level must have one left.
    if (level.Tutorial && level.Tutorial->Kind == TutorialKind::Booster &&
        level.Settings.OpenWaitSlots >= WaitSlotCount)
        Expected("tutorial.kind",
                 "\"tap\" or \"grant\" on a level that opens every wait slot (\"booster\" opens one more)",
                 Json("booster"));
    return level;
}

} // namespace

// The size limit is checked before parsing, and no exception from the readers reaches the caller:
// a failure comes back in the Result.
platform::Result<LevelFile> ParseLevel(std::string_view text, std::string_view source)
{
    return ParseGuarded<LevelFile>(text, source, MaxLevelFileBytes, ReadLevel);
}

// Applies the same size limit and the same reader as ParseLevel, with the file's path as the
// source in messages.
platform::Result<LevelFile> LoadLevelFile(const std::filesystem::path& file)
{
    return LoadGuarded<LevelFile>(file, MaxLevelFileBytes, ReadLevel);
}

std::vector<std::string> LevelWarnings(const LevelFile& level)
{
    std::vector<std::string> warnings;
    // Indexed by the numeric value of ColorType, so every screw's colour must have its place in
    // ColorTypeNames.
    int counts[ColorTypeNames.size()] = {};
    for (const BoltData& bolt : level.Bolts)
        for (ColorType c : bolt.Screws)
            ++counts[static_cast<std::size_t>(c)];
    // An unused colour counts 0, which leaves no remainder and gives no warning. With three slots
    // to a box, 7 red screws would fill two boxes and leave 7 % 3 = 1 over.
    for (std::size_t i = 1; i < ColorTypeNames.size(); ++i)
        if (counts[i] % SlotsPerBox != 0)
            warnings.push_back(level.Name + ": " + std::string(ColorTypeNames[i]) + " has " +
                               std::to_string(counts[i]) + " screws, not a multiple of " +
                               std::to_string(SlotsPerBox) + "; " + std::to_string(counts[i] % SlotsPerBox) +
                               " of them will find no box");
    for (const PartData& part : level.Parts)
        if (part.Bolts.empty())
            warnings.push_back(level.Name + ": part \"" + part.Name + "\" lists no bolts and never falls");
    return warnings;
}

// Returns a pointer into level.Bolts, valid only while the level lives and that vector is
// unchanged. In a level from ReadLevel names are unique, so the first match is the only one.
const BoltData* FindBolt(const LevelFile& level, std::string_view name)
{
    for (const BoltData& bolt : level.Bolts)
        if (bolt.Name == name) return &bolt;
    return nullptr;
}

std::string_view PartShapeName(PartShape shape)
{
    return shape == PartShape::Box ? "box" : "cylinder";
}

} // namespace boltworks
