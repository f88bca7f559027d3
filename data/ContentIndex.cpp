#include "data/ContentIndex.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "data/JsonFields.h"
#include "data/LevelList.h"
#include "platform/base/Parallel.h"

namespace boltworks
{
namespace
{
using namespace fields;

// Level files a thread of the scan is worth starting for.
constexpr std::size_t FilesPerThread = 8;

std::string ReadNameOnly(const Json& root)
{
    ReadObject(root, "", "a JSON object holding the level's fields at the top level");
    const Json& name = Require(root, "", "name", "a non-empty scene name (e.g. \"Level 1\")");
    constexpr std::string_view what = "a non-empty scene name without '/', '\\' or '..' (e.g. \"Level 1\")";
    std::string text = ReadName(name, "name", what);
    if (HasPathCharacters(text)) Expected("name", what, name);
    return text;
}

// Reads events until the top level's "name" holds a plain value (level files begin with it) and
// stops there, without building anything else of the file. It gives up, leaving `name` empty, on a
// name that holds an object or an array, on nesting deeper than any file may, and on bad JSON: the
// careful read below then says what is wrong.
class FirstName final : public nlohmann::json_sax<Json>
{
public:
    std::optional<Json> name;

    bool null() override { return Value(nullptr); }
    bool boolean(bool value) override { return Value(value); }
    bool number_integer(number_integer_t value) override { return Value(value); }
    bool number_unsigned(number_unsigned_t value) override { return Value(value); }
    bool number_float(number_float_t value, const string_t&) override { return Value(value); }
    bool string(string_t& value) override { return Value(value); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override
    {
        if (depth_ == 1) inName_ = key == "name";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false;
    }

private:
    int depth_ = 0;
    bool inName_ = false;

    bool Value(Json value)
    {
        if (depth_ != 1 || !inName_) return true;
        name = std::move(value);
        return false;
    }
    bool Open()
    {
        if (depth_ == 1 && inName_) return false;
        return ++depth_ <= static_cast<int>(MaxNesting);
    }
    bool Close()
    {
        --depth_;
        return true;
    }
};

// Only the name is read here: the parse stops once the top level's "name" is complete (level files
// begin with it), and nothing else of the file is kept. The whole file is validated when the level
// is loaded.
platform::Result<std::string> ReadName(const std::string& text, const std::string& source)
{
    FirstName first;
    Json::sax_parse(text, &first);
    if (first.name)
    {
        try
        {
            return platform::Result<std::string>(
                ReadNameOnly(Json::object({{"name", std::move(*first.name)}})));
        }
        catch (const FieldError& e)
        {
            return platform::Result<std::string>::Failure(Format(source, e));
        }
    }
    struct NameRead
    {
    };
    Json root;
    bool inName = false;
    const Json::parser_callback_t keepName = [&](int depth, Json::parse_event_t event, Json& parsed)
    {
        // Deeper than any file may nest: the bounded parse below refuses it in its own words.
        if (depth > static_cast<int>(MaxNesting)) throw std::length_error("nested too deep");
        if (depth != 1) return true;
        if (event == Json::parse_event_t::key) return inName = parsed == "name";
        if (inName && (event == Json::parse_event_t::value || event == Json::parse_event_t::object_end ||
                       event == Json::parse_event_t::array_end))
        {
            root = Json::object({{"name", std::move(parsed)}});
            throw NameRead{};
        }
        return true;
    };
    try
    {
        // Without a name the whole file is read (but for the top level's members): what it is tells
        // what is wrong.
        root = Json::parse(text, keepName);
    }
    catch (const NameRead&)
    {
    }
    catch (const std::exception&)
    {
        // Not valid (or too deep) before the name: the usual parse says where, in the usual words.
        return ParseGuarded<std::string>(text, source, MaxLevelFileBytes, ReadNameOnly);
    }
    try
    {
        return platform::Result<std::string>(ReadNameOnly(root));
    }
    catch (const FieldError& e)
    {
        return platform::Result<std::string>::Failure(Format(source, e));
    }
}

} // namespace

platform::Result<ContentIndex> ContentIndex::Scan(const std::filesystem::path& contentDirectory)
{
    namespace fs = std::filesystem;
    ContentIndex index;
    index.directory_ = contentDirectory;
    const fs::path levels = contentDirectory / "levels";

    std::error_code ec;
    std::vector<fs::path> files;
    fs::directory_iterator it(levels, ec);
    if (ec)
        return platform::Result<ContentIndex>::Failure(
            levels.generic_string() + ": cannot list the level folder (" + ec.message() + ")");
    for (; it != fs::directory_iterator(); it.increment(ec))
    {
        if (ec)
            return platform::Result<ContentIndex>::Failure(
                levels.generic_string() + ": cannot list the level folder (" + ec.message() + ")");
        std::error_code typeError;
        if (it->path().extension() == ".json" && it->is_regular_file(typeError)) files.push_back(it->path());
    }
    // The listing order of a folder is arbitrary; file names make it stable.
    std::sort(files.begin(), files.end());
    if (files.size() > MaxLevelFiles)
    {
        index.problems_.push_back(
            Format(levels.generic_string(),
                   {"", "holds " + std::to_string(files.size()) + " level files; the first " +
                            std::to_string(MaxLevelFiles) + " are read, the rest left out"}));
        files.resize(MaxLevelFiles);
    }

    // The files are read, named and fingerprinted at once, a few at a time; what they hold is taken in
    // file-name order, so the first of two files with one name keeps it.
    struct FileRead
    {
        std::string name;
        std::string hash;
        std::string problem;
    };
    std::vector<FileRead> reads(files.size());
    platform::EachAtOnce(files.size(), FilesPerThread,
                         [&](std::size_t i)
                         {
                             FileRead& read = reads[i];
                             const platform::Result<std::string> text =
                                 platform::ReadFile(files[i], MaxLevelFileBytes);
                             if (!text)
                             {
                                 read.problem = Escaped(text.Error()) + "; the level is left out";
                                 return;
                             }
                             const platform::Result<std::string> name =
                                 ReadName(text.Value(), files[i].generic_string());
                             if (!name)
                             {
                                 read.problem = name.Error() + "; the level is left out";
                                 return;
                             }
                             read.name = name.Value();
                             read.hash = ContentHash(text.Value());
                         });
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        FileRead& read = reads[i];
        if (!read.problem.empty())
        {
            index.problems_.push_back(std::move(read.problem));
            continue;
        }
        const auto [at, added] = index.levels_.emplace(read.name, files[i]);
        if (!added)
        {
            index.problems_.push_back(
                Format(files[i].generic_string(),
                       {"name", "scene name \"" + read.name + "\" is already used by " +
                                    at->second.generic_string() + "; this file is left out"}));
            continue;
        }
        index.names_.push_back(read.name);
        index.hashes_.emplace(read.name, std::move(read.hash));
    }
    return index;
}

platform::Result<std::filesystem::path> ContentIndex::LevelPath(std::string_view sceneName) const
{
    if (HasPathCharacters(sceneName))
        return platform::Result<std::filesystem::path>::Failure(Escaped(
            "scene name \"" + std::string(sceneName) +
            "\" refused: it holds '/', '\\' or '..'; expected a level's scene name such as \"Level 1\""));
    const auto it = levels_.find(sceneName);
    if (it == levels_.end())
        return platform::Result<std::filesystem::path>::Failure(
            Escaped("no level is named \"" + std::string(sceneName) + "\" in " +
                    (directory_ / "levels").generic_string()));
    return it->second;
}

std::string ContentIndex::FileHash(std::string_view sceneName) const
{
    const auto it = hashes_.find(sceneName);
    return it == hashes_.end() ? std::string() : it->second;
}

platform::Result<LevelFile> ContentIndex::LoadLevel(std::string_view sceneName) const
{
    platform::Result<std::filesystem::path> path = LevelPath(sceneName);
    if (!path) return platform::Result<LevelFile>::Failure(path.Error());
    platform::Result<LevelFile> level = LoadLevelFile(path.Value());
    // The index found the file under its name; a file changed since then must not load as another scene.
    if (level && level.Value().Name != sceneName)
        return platform::Result<LevelFile>::Failure(
            Format(path.Value().generic_string(),
                   {"name", "expected \"" + std::string(sceneName) +
                                "\" as when the folder was scanned, got \"" + level.Value().Name + "\""}));
    return level;
}

bool ContentIndex::HasLevel(std::string_view sceneName) const
{
    return !HasPathCharacters(sceneName) && levels_.find(sceneName) != levels_.end();
}

std::filesystem::path FindContentDirectory(const std::filesystem::path& override)
{
    if (!override.empty()) return override;
    if (const char* env = std::getenv("BOLTWORKS_CONTENT"); env && *env) return env;
#ifdef BOLTWORKS_CONTENT_DIR
    std::error_code ec;
    if (std::filesystem::is_directory(BOLTWORKS_CONTENT_DIR, ec)) return BOLTWORKS_CONTENT_DIR;
#endif
    return "content";
}

} // namespace boltworks
