#pragma once
// The level sequence: the authored list of levels, and the order they are
// played in. The authored order comes first; once it has been won through,
// every pass is a new random order that is stored and survives restarts.
// One instance lives for the whole run and is shared by the menu and every
// level scene. The place in the sequence lives only in the stored settings.
//
// Stored progress that no longer fits the authored list (a list changed
// between versions, or a damaged value) is mended where it is read, and the
// mended value is stored at once:
// - "#levels": pieces that name no authored level (empty, unknown or
//   path-like text) and repeats of a level already placed are dropped;
//   authored levels the text lacks are appended in authored order; "#level"
//   then points at the same level as before, or at the next one kept when
//   its own piece was dropped.
// - "#level" below 0 reads as the first level, beyond the played order as
//   the last one.
// Names are only ever compared with the authored scene names; nothing here
// opens a file.

#include <string>
#include <utility>
#include <vector>

#include "meta/LevelData.h"
#include "platform/random/Random.h"
#include "platform/settings/Settings.h"

namespace boltworks
{

class LevelControllerSO
{
public:
    /// How many levels the level strip of a level screen shows at once.
    static constexpr int IconGroupSize = 5;

    LevelControllerSO() = default;
    explicit LevelControllerSO(std::vector<LevelData> authored) : levels(std::move(authored)) {}

    /// The authored level list, in authored order.
    std::vector<LevelData> levels;
    /// The played order of the current pass; built by InitLevels.
    std::vector<LevelData> gameLevels;

    /// Builds the played order: the authored order, or once "#all_open" is set the
    /// stored order (drawn and stored first when there is none).
    void InitLevels(platform::Settings& settings, platform::Random& random);
    /// The entry at "#level"; an empty entry only when there are no levels at all.
    LevelData GetCurrentLevel(platform::Settings& settings, platform::Random& random);
    /// Advances the sequence ("#fake_level" + 1, "#level" + 1 or a wrap into a new
    /// random pass) and returns the scene name of the level now current.
    std::string GetNextLevel(platform::Settings& settings, platform::Random& random);
    /// The IsHard flag of the played order's entry `level`; false beyond its end.
    bool IsHardLevel(int level) const;
    /// The group of up to five entries holding the current level; `index` becomes
    /// the current level's place in it.
    std::vector<LevelData> GetLevelIcons(platform::Settings& settings, platform::Random& random, int& index);
    /// The place of the level `sceneName` in the played order, or -1 when the list has no such level.
    int PlaceOf(const std::string& sceneName, platform::Settings& settings, platform::Random& random);
    /// The group of up to five entries of the played order holding its entry `place`; `index`
    /// becomes that entry's place in the group. Empty beyond the order's ends.
    std::vector<LevelData> GroupAround(int place, int& index) const;

    /// Fisher-Yates from the end: while n > 1, k = draw(n) in [0, n), n - 1, swap k and n.
    template <class T, class Draw> static void Shuffle(std::vector<T>& list, Draw&& draw)
    {
        int n = static_cast<int>(list.size());
        while (n > 1)
        {
            const int k = draw(n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

private:
    /// Builds the played order first when a run reaches a level without the menu.
    void EnsureOrder(platform::Settings& settings, platform::Random& random);
    /// The stored "#level", brought into the played order (and stored so).
    int CurrentIndex(platform::Settings& settings);
    /// The played order from the "#levels" text, mended and stored again when it did not fit.
    void RebuildFromStoredOrder(platform::Settings& settings);
};

} // namespace boltworks
