/*
 * Edits a UTF-8 string at its end and mirrors it into the label. Typed text passes through
 * SetText, which applies the length limit; a change there or in Backspace refreshes the label
 * before the listeners run.
 */
#include "platform/ui/TextInput.h"

namespace platform
{

namespace
{
bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

std::size_t CountCharacters(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

/// Byte length of the first `count` characters of `s`.
std::size_t PrefixBytes(const std::string& s, std::size_t count)
{
    std::size_t seen = 0;
    // Stops at the first byte of the character after the last one kept: "aéb" with a count of 2
    // gives 3.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[i])) && seen++ == count) return i;
    return s.size();
}
} // namespace

void TextInput::SetText(std::string text)
{
    if (maxLength > 0) text.resize(PrefixBytes(text, maxLength));
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void TextInput::InsertText(const std::string& typed)
{
    std::string printable;
    // Bytes from 0x80 up pass, so multi-byte characters stay whole.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) printable += c;
    SetText(text_ + printable);
}

void TextInput::Backspace()
{
    if (text_.empty()) return;
    std::size_t end = text_.size() - 1;
    // Steps back to the character's first byte, so both bytes of "é" go together.
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end])))
        --end;
    text_.resize(end);
    Changed();
}

void TextInput::Changed()
{
    Show();
    onChanged.Invoke(text_);
}

void TextInput::Show()
{
    if (label) label->text = masked ? std::string(CountCharacters(text_), '*') : text_;
}

} // namespace platform
