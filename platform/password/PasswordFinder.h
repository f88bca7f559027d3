#pragma once
// Finds a hashed password anywhere in a text field's text, edit after edit. The password is
// known only by its hash and its length, so every substring of that length (a window) must be
// hashed; an edit changes few windows (typing one character at the end adds one), so only the
// windows not seen in the previous text are hashed again.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/password/PasswordHash.h"

namespace platform
{

class PasswordFinder
{
public:
    /// Characters (UTF-8 code points) of a text that are looked at: give the field this limit.
    static constexpr std::size_t MaxTextLength = 64;

    explicit PasswordFinder(HashedPassword password) : password_(std::move(password)) {}

    /// Whether `text`, the field's whole text after an edit, holds the password anywhere in its
    /// first MaxTextLength characters. Hashes only the windows the previous text did not have.
    bool Check(std::string_view text);

    /// Forgets the windows of the previous text.
    void Reset() { windows_.clear(); }

    /// How many windows have been hashed so far: the work the checks did.
    std::size_t HashCount() const { return hashCount_; }

private:
    struct Window
    {
        std::string text;
        bool matches = false;
    };

    HashedPassword password_;
    /// The windows of the previous text that were hashed, sorted by text.
    std::vector<Window> windows_;
    std::size_t hashCount_ = 0;
};

} // namespace platform
