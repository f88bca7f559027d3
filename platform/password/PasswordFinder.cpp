#include "platform/password/PasswordFinder.h"

#include <algorithm>

namespace platform
{
namespace
{
bool StartsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
}

// The byte offsets at which the first MaxTextLength characters of `text` start, and its end.
std::vector<std::size_t> CharacterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (i > 0 && !StartsCharacter(text[i])) continue;
        // The start of the character after the last one looked at is where the text ends.
        if (starts.size() == PasswordFinder::MaxTextLength)
        {
            starts.push_back(i);
            return starts;
        }
        starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}
} // namespace

bool PasswordFinder::Check(std::string_view text)
{
    // A character is at most 4 bytes: a text of stray continuation bytes cannot make the walk long.
    text = text.substr(0, MaxTextLength * 4);
    const std::size_t length = password_.length;
    const std::vector<std::size_t> starts = CharacterStarts(text);
    const std::size_t characters = starts.size() - 1;

    std::vector<Window> windows;
    if (length > 0 && characters >= length)
        for (std::size_t i = 0; i + length <= characters; ++i)
            windows.push_back({std::string(text.substr(starts[i], starts[i + length] - starts[i]))});
    const auto byText = [](const Window& a, const Window& b) { return a.text < b.text; };
    std::sort(windows.begin(), windows.end(), byText);
    windows.erase(std::unique(windows.begin(), windows.end(),
                              [](const Window& a, const Window& b) { return a.text == b.text; }),
                  windows.end());

    // Windows the previous text had keep their result; the new ones are hashed until one matches.
    // A window left unhashed after a match is not kept, so a later check hashes it.
    std::vector<Window> checked;
    checked.reserve(windows.size());
    bool found = false;
    for (Window& window : windows)
    {
        const auto seen = std::lower_bound(windows_.begin(), windows_.end(), window, byText);
        if (seen != windows_.end() && seen->text == window.text)
            window.matches = seen->matches;
        else if (found)
            continue;
        else
        {
            ++hashCount_;
            window.matches = IsPassword(password_, window.text);
        }
        found = found || window.matches;
        checked.push_back(std::move(window));
    }
    windows_ = std::move(checked);
    return found;
}

} // namespace platform
