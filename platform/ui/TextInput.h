#pragma once
// A one-line text field. A press on it gives it the focus (a press anywhere
// else takes it away); typed text then goes to it through the canvas. Text
// always goes in and out at the end.

#include <string>

#include "platform/ui/TextLabel.h"
#include "platform/ui/Widget.h"

namespace platform
{

class TextInput : public WidgetOf<TextInput>
{
public:
    /// Shows the text (usually a child label); optional.
    TextLabel* label = nullptr;
    /// Most characters (code points) kept; 0 means no limit.
    std::size_t maxLength = 0;
    /// Shows one '*' per character instead of the text (passwords).
    bool masked = false;
    /// Called with the new text whenever it changes.
    UiEvent<const std::string&> onChanged;

    const std::string& Text() const { return text_; }
    /// Replaces the text (cut to maxLength), calling the listeners when it changed.
    void SetText(std::string text);
    /// Adds UTF-8 text at the end, as far as maxLength allows; control characters are dropped.
    void InsertText(const std::string& typed);
    /// Removes the last character.
    void Backspace();

    bool IsFocused() const { return focused_; }

    void RemapReferences(const CloneMap& map) override { label = map.Map(label); }

protected:
    void BeforeLayout() override { Show(); }

private:
    friend class Canvas;
    void Changed();
    void Show();

    std::string text_;
    bool focused_ = false;
};

} // namespace platform
