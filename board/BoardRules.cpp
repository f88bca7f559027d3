#include "board/BoardRules.h"

#include <algorithm>
#include <utility>

namespace boltworks
{

namespace
{
// How many of each colour, the colours in the order they first appear.
std::vector<std::pair<ColorType, int>> CountByFirstAppearance(const std::vector<ColorType>& colors)
{
    std::vector<std::pair<ColorType, int>> counts;
    for (ColorType c : colors)
    {
        auto it =
            std::find_if(counts.begin(), counts.end(), [c](const auto& entry) { return entry.first == c; });
        if (it == counts.end())
            counts.emplace_back(c, 1);
        else
            ++it->second;
    }
    return counts;
}
} // namespace

std::vector<ColorType> BoxColors(const std::vector<ColorType>& screwColors)
{
    std::vector<ColorType> boxes;
    for (const auto& [color, count] : CountByFirstAppearance(screwColors))
        for (int i = 0; i < count / SlotsPerBox; ++i)
            boxes.push_back(color);
    return boxes;
}

std::vector<ColorType> SpreadColors(const std::vector<ColorType>& boxColors)
{
    // Queues per colour, in order of first appearance; only the counts matter.
    auto queues = CountByFirstAppearance(boxColors);
    std::vector<ColorType> result;
    result.reserve(boxColors.size());
    bool hasLast = false;
    ColorType lastUsed = ColorType::None;
    while (true)
    {
        int pick = -1;
        for (std::size_t i = 0; i < queues.size(); ++i)
        {
            const auto& [color, count] = queues[i];
            if (count == 0 || (hasLast && color == lastUsed)) continue;
            if (pick < 0 || count > queues[static_cast<std::size_t>(pick)].second) pick = static_cast<int>(i);
        }
        if (pick < 0)
        {
            // Only lastUsed's own queue can be left: take the first non-empty one.
            for (std::size_t i = 0; i < queues.size() && pick < 0; ++i)
                if (queues[i].second > 0) pick = static_cast<int>(i);
        }
        if (pick < 0) break;
        auto& [color, count] = queues[static_cast<std::size_t>(pick)];
        result.push_back(color);
        --count;
        lastUsed = color;
        hasLast = true;
    }
    return result;
}

} // namespace boltworks
