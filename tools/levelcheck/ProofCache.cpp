/*
 * Holds proofs in memory as pairs of key and JSON text, oldest first, and mirrors them to a file
 * with one JSON object per line. Loading only checks the outer shape of a line; the proof inside
 * is decoded when it is looked up, so an entry that no longer fits costs a new proof and not a
 * failed start. Storing appends, trims the oldest entries and rewrites the whole file through a
 * temporary one. A caller makes the key first, and must not look up or store under an empty one.
 */
#include "tools/levelcheck/ProofCache.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/FileRead.h"

namespace boltworks::check
{

namespace
{
using Json = nlohmann::json;

// A cache file never grows past this; a larger one is started afresh.
constexpr std::size_t MaxCacheBytes = 64u << 20;
// Entries kept per file: the newest ones.
constexpr std::size_t MaxEntries = 256;

// FNV-1a in 64 bits: xor with the byte, then multiply, with overflow wrapping round as unsigned
// arithmetic does. The loop variable is unsigned so that bytes from 0x80 up are not sign-extended.
// Passing an earlier result as h carries that hash on over more bytes.
std::uint64_t Fnv(const std::string& bytes, std::uint64_t h = 0xCBF29CE484222325ull)
{
    for (unsigned char c : bytes)
        h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// Writes no leading zeros, so 255 gives "ff" and the length varies; Key therefore needs separators
// between its parts.
std::string Hex(std::uint64_t v)
{
    std::ostringstream out;
    out << std::hex << v;
    return out.str();
}

// The hash of this program's executable, read once.
const std::string& ProgramHash()
{
    // A static local is set on the first call only, so a failed read is remembered too and the
    // hash stays empty until the program ends.
    static const std::string hash = []
    {
        const auto bytes = platform::ReadFile("/proc/self/exe", std::size_t(1) << 30);
        return bytes ? Hex(Fnv(bytes.Value())) : std::string();
    }();
    return hash;
}

// The names and types here must match those FromJson reads. The verdict is written as its number,
// which stays meaningful because a rebuilt program with another enum order also has other keys.
// boltNotes is not written, so a proof read back has none.
Json ToJson(const Proof& p)
{
    Json j = {{"verdict", static_cast<int>(p.verdict)},
              {"order", p.order},
              {"script", p.script},
              {"reason", p.reason},
              {"states", p.states},
              {"searchSeconds", p.searchSeconds},
              {"seconds", p.seconds},
              {"boardSeconds", p.boardSeconds},
              {"playWallSeconds", p.playWallSeconds},
              {"measureSeconds", p.measureSeconds},
              {"refusals", p.refusals},
              {"refused", p.refused},
              {"turns", p.turns},
              {"playSeconds", p.playSeconds},
              {"screws", p.screws},
              {"bolts", p.bolts},
              {"colors", p.colors},
              {"openBoxes", p.openBoxes},
              {"openWaitSlots", p.openWaitSlots},
              {"concealed", p.concealed}};
    // Left out altogether when nothing was measured, so that reading can tell "not measured" from
    // figures that are zero.
    if (p.difficulty)
    {
        const Difficulty& d = *p.difficulty;
        j["difficulty"] = {{"playoutWins", d.playoutWins},
                           {"playouts", d.playouts},
                           {"tapRisk", d.tapRisk},
                           {"minWaitSlots", d.minWaitSlots},
                           {"minWaitSlotsExact", d.minWaitSlotsExact},
                           {"nearStates", d.nearStates},
                           {"deadEnds", d.deadEnds},
                           {"undecided", d.undecided},
                           {"hard", d.hard}};
    }
    return j;
}

// at() throws on a missing name and get() on a wrong type, and both exceptions derive from
// Json::exception, which Find catches. A new field thus needs no default for older entries.
Proof FromJson(const Json& j)
{
    Proof p;
    p.verdict = static_cast<Verdict>(j.at("verdict").get<int>());
    p.order = j.at("order").get<std::vector<std::string>>();
    p.script = j.at("script").get<std::vector<std::string>>();
    p.reason = j.at("reason").get<std::string>();
    p.states = j.at("states").get<std::size_t>();
    p.searchSeconds = j.at("searchSeconds").get<double>();
    p.seconds = j.at("seconds").get<double>();
    p.boardSeconds = j.at("boardSeconds").get<double>();
    p.playWallSeconds = j.at("playWallSeconds").get<double>();
    p.measureSeconds = j.at("measureSeconds").get<double>();
    p.refusals = j.at("refusals").get<int>();
    p.refused = j.at("refused").get<std::vector<std::string>>();
    p.turns = j.at("turns").get<int>();
    p.playSeconds = j.at("playSeconds").get<double>();
    p.screws = j.at("screws").get<int>();
    p.bolts = j.at("bolts").get<int>();
    p.colors = j.at("colors").get<int>();
    p.openBoxes = j.at("openBoxes").get<int>();
    p.openWaitSlots = j.at("openWaitSlots").get<int>();
    p.concealed = j.at("concealed").get<bool>();
    if (j.contains("difficulty"))
    {
        const Json& d = j.at("difficulty");
        Difficulty out;
        out.playoutWins = d.at("playoutWins").get<double>();
        out.playouts = d.at("playouts").get<int>();
        out.tapRisk = d.at("tapRisk").get<double>();
        out.minWaitSlots = d.at("minWaitSlots").get<int>();
        out.minWaitSlotsExact = d.at("minWaitSlotsExact").get<bool>();
        out.nearStates = d.at("nearStates").get<int>();
        out.deadEnds = d.at("deadEnds").get<int>();
        out.undecided = d.at("undecided").get<int>();
        out.hard = d.at("hard").get<bool>();
        p.difficulty = out;
    }
    return p;
}
} // namespace

ProofCache::ProofCache(std::filesystem::path file) : file_(std::move(file))
{
    const auto text = platform::ReadFile(file_, MaxCacheBytes);
    if (!text) return;
    std::istringstream lines(text.Value());
    for (std::string line; std::getline(lines, line);)
    {
        // With exceptions turned off, a broken line gives a discarded value, which is not an
        // object and fails the test below. Only that line is lost; the rest of the file still
        // loads.
        const Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("key") && j["key"].is_string() && j.contains("proof"))
            entries_.emplace_back(j["key"].get<std::string>(), j["proof"].dump());
    }
}

std::string ProofCache::Key(const std::string& levelText, std::size_t bound, const DifficultyOptions* measure)
{
    // The measuring options join the text only when measuring is asked for, so a proof without
    // difficulty figures is never returned to a caller who wants them. With a bound of 1000 the
    // plain text is "bound=1000".
    std::string options = "bound=" + std::to_string(bound);
    if (measure)
        options += ";playouts=" + std::to_string(measure->playouts) +
                   ";seed=" + std::to_string(measure->seed) +
                   ";depth=" + std::to_string(measure->deadEndDepth) +
                   ";measureBound=" + std::to_string(measure->bound);
    if (ProgramHash().empty()) return {};
    return Hex(Fnv(levelText)) + "-" + ProgramHash() + "-" + Hex(Fnv(options));
}

std::optional<Proof> ProofCache::Find(const std::string& key) const
{
    // Searches from the newest entry back, because Store appends without removing an older entry
    // under the same key.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    {
        if (it->first != key) continue;
        try
        {
            return FromJson(Json::parse(it->second));
        }
        catch (const Json::exception&)
        {
            return std::nullopt; // an entry of another shape: prove again
        }
    }
    return std::nullopt;
}

bool ProofCache::Store(const std::string& key, const Proof& proof, std::string& error)
{
    entries_.emplace_back(key, ToJson(proof).dump());
    // Drops entries from the front, where the oldest are: with 257 entries exactly one goes. The
    // new proof is at the back and stays, and it can be found in this run even if writing the file
    // fails below.
    if (entries_.size() > MaxEntries)
        entries_.erase(entries_.begin(),
                       entries_.begin() + static_cast<std::ptrdiff_t>(entries_.size() - MaxEntries));
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // The temporary file lies beside the real one, so the rename stays within one file system and
    // the old cache remains in place until the new text is written. The inner block closes the
    // stream before the rename.
    const std::filesystem::path temporary = file_.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [k, text] : entries_)
            out << Json{{"key", k}, {"proof", Json::parse(text)}}.dump() << '\n';
        if (!out)
        {
            error = file_.generic_string() + ": cannot be written";
            return false;
        }
    }
    std::filesystem::rename(temporary, file_, ec);
    if (ec)
    {
        error = file_.generic_string() + ": cannot be written (" + ec.message() + ")";
        return false;
    }
    return true;
}

} // namespace boltworks::check
