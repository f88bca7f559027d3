/*
 * Keeps the played order in gameLevels in step with the authored list and the stored progress.
 * Methods that take the settings call EnsureOrder first, and those that need the current place
 * then go through CurrentIndex, so the order exists and the place lies inside it before it is
 * used. IsHardLevel and GroupAround only look at what has been built and give false or an empty
 * group until then. Entries are handed out as clones, so callers cannot alter the order.
 */
#include "meta/LevelControllerSO.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "meta/SaveExtension.h"

namespace boltworks
{

namespace
{
// Gives "A,B,C" with no comma at the end. RebuildFromStoredOrder splits at each comma, so a scene
// name must not contain one.
std::string JoinNames(const std::vector<LevelData>& order)
{
    std::string text;
    for (std::size_t i = 0; i < order.size(); ++i)
        text += (i ? "," : "") + order[i].SceneName;
    return text;
}
} // namespace

void LevelControllerSO::InitLevels(platform::Settings& settings, platform::Random& random)
{
    gameLevels.clear();
    for (const LevelData& level : levels)
        gameLevels.push_back(level.Clone());
    if (SaveExtension::GetSave(settings, KeyConstants::AllOpen) != 0)
    {
        if (SaveExtension::GetLevels(settings).empty())
        {
            Shuffle(gameLevels, [&random](int n) { return random.Range(n); });
            SaveExtension::SaveLevels(settings, JoinNames(gameLevels));
        }
        // A freshly drawn order is read back through the same path as one from an earlier run.
        RebuildFromStoredOrder(settings);
    }
    // Called for its side effect: a stored place outside the order is corrected now, before the
    // menu reads it directly.
    CurrentIndex(settings);
}

// Example: the authored list is A, B, C, D, the text is "X,C,A,C" and the stored place is 2. X is
// unknown and the second C a repeat, so both go; B and D are appended, giving C, A, B, D. Piece 2
// was A, which now stands at 1, so 1 is stored.
void LevelControllerSO::RebuildFromStoredOrder(platform::Settings& settings)
{
    const std::string text = SaveExtension::GetLevels(settings);
    const int storedLevel = SaveExtension::GetSave(settings, KeyConstants::Level);

    // A repeated authored name resolves to its first entry, as the text is matched in order.
    std::unordered_map<std::string_view, std::size_t> authored;
    // The keys are views into the names held by levels, so that list must not change while the map
    // is in use.
    for (std::size_t i = 0; i < levels.size(); ++i)
        authored.emplace(levels[i].SceneName, i);
    std::vector<bool> placed(levels.size(), false);

    gameLevels.clear();
    bool fits = true;
    int mendedLevel = -1;
    std::size_t start = 0;
    for (int piece = 0;; ++piece)
    {
        // Without a further comma, find gives npos and min turns it into the text's length, so the
        // last piece runs to the end and the loop stops after it.
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view name = std::string_view(text).substr(start, end - start);
        // The current level keeps its place, or passes to the next level kept after it.
        if (piece == storedLevel) mendedLevel = static_cast<int>(gameLevels.size());
        const auto it = authored.find(name);
        if (it != authored.end() && !placed[it->second])
        {
            placed[it->second] = true;
            gameLevels.push_back(levels[it->second].Clone());
        }
        else
            fits = false;
        if (end == text.size()) break;
        start = end + 1;
    }
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!placed[i])
        {
            gameLevels.push_back(levels[i].Clone());
            fits = false;
        }
    if (fits) return;
    // The mended order and the current level's place in it are stored together: the order alone would
    // leave the stored place pointing at another level.
    platform::Settings::Batch mend(settings);
    SaveExtension::SaveLevels(settings, JoinNames(gameLevels));
    // mendedLevel is still -1 when the stored place was negative or past the last piece;
    // CurrentIndex then clamps that place.
    if (mendedLevel >= 0 && mendedLevel != storedLevel)
        SaveExtension::SetSave(settings, KeyConstants::Level, mendedLevel);
}

// With ten levels, a stored 12 becomes 9 and -3 becomes 0. An empty order returns 0 and leaves the
// stored value alone, so callers must test for emptiness before indexing.
int LevelControllerSO::CurrentIndex(platform::Settings& settings)
{
    const int stored = SaveExtension::GetSave(settings, KeyConstants::Level);
    if (gameLevels.empty()) return 0;
    const int last = static_cast<int>(gameLevels.size()) - 1;
    const int index = std::clamp(stored, 0, last);
    if (index != stored) SaveExtension::SetSave(settings, KeyConstants::Level, index);
    return index;
}

void LevelControllerSO::EnsureOrder(platform::Settings& settings, platform::Random& random)
{
    // Comparing sizes is enough, because each order built here holds every authored entry exactly
    // once.
    if (gameLevels.size() != levels.size()) InitLevels(settings, random);
}

LevelData LevelControllerSO::GetCurrentLevel(platform::Settings& settings, platform::Random& random)
{
    EnsureOrder(settings, random);
    if (gameLevels.empty()) return LevelData{};
    return gameLevels[static_cast<std::size_t>(CurrentIndex(settings))].Clone();
}

std::string LevelControllerSO::GetNextLevel(platform::Settings& settings, platform::Random& random)
{
    // The level number and the place in the order move on together: a crash between them would show the
    // next number on the same level (or, at the end of a pass, a pass half begun).
    platform::Settings::Batch advance(settings);
    EnsureOrder(settings, random);
    const int shown = SaveExtension::GetSave(settings, KeyConstants::FakeLevel);
    // The shown number keeps counting across passes while the place wraps: from number 50 at place
    // 49 of 50 levels, the next is number 51 at place 0. At the int limit it stays put.
    SaveExtension::SetSave(settings, KeyConstants::FakeLevel,
                           shown < std::numeric_limits<int>::max() ? shown + 1 : shown);
    const int i = CurrentIndex(settings);
    if (i < static_cast<int>(levels.size()) - 1 && static_cast<std::size_t>(i) + 1 < gameLevels.size())
    {
        SaveExtension::SetSave(settings, KeyConstants::Level, i + 1);
        return gameLevels[static_cast<std::size_t>(i) + 1].SceneName;
    }
    // The last level of the pass was played: every level again, in a new random order.
    SaveExtension::SetSave(settings, KeyConstants::AllOpen, 1);
    // Reset before InitLevels, which reads the stored place while it builds the new pass.
    SaveExtension::SetSave(settings, KeyConstants::Level, 0);
    SaveExtension::SaveLevels(settings, "");
    InitLevels(settings, random);
    return gameLevels.empty() ? std::string() : gameLevels.front().SceneName;
}

bool LevelControllerSO::IsHardLevel(int level) const
{
    if (level < 0 || level >= static_cast<int>(gameLevels.size())) return false;
    return gameLevels[static_cast<std::size_t>(level)].IsHard;
}

std::vector<LevelData> LevelControllerSO::GetLevelIcons(platform::Settings& settings,
                                                        platform::Random& random, int& index)
{
    EnsureOrder(settings, random);
    return GroupAround(CurrentIndex(settings), index);
}

int LevelControllerSO::PlaceOf(const std::string& sceneName, platform::Settings& settings,
                               platform::Random& random)
{
    EnsureOrder(settings, random);
    for (std::size_t i = 0; i < gameLevels.size(); ++i)
        if (gameLevels[i].SceneName == sceneName) return static_cast<int>(i);
    return -1;
}

// Groups are fixed blocks of five, not centred on the place. With 8 levels, place 7 gives index 2
// and the block from 5 up to 8, so the last group holds only three entries.
std::vector<LevelData> LevelControllerSO::GroupAround(int place, int& index) const
{
    std::vector<LevelData> group;
    index = 0;
    if (place < 0 || place >= static_cast<int>(gameLevels.size())) return group;
    index = place % IconGroupSize;
    const int start = place / IconGroupSize * IconGroupSize;
    const int end = std::min(start + IconGroupSize, static_cast<int>(gameLevels.size()));
    for (int i = start; i < end; ++i)
        group.push_back(gameLevels[static_cast<std::size_t>(i)].Clone());
    return group;
}

} // namespace boltworks
