// Pasting into a numeric box: the pasted text is cleaned like typed text before the box's
// character limit applies, so "ab1c2" pastes as "12" and not as the first three characters.
#include "BoxNumbers.h"
#include "SpeciesEditor.h"

#include <algorithm>

namespace morvane {

int SpeciesEditor::Paste(TextBoxId box, int selectionStart, int selectionLength,
                         std::string_view pasted)
{
    const std::string& text = textBox(box).Text;
    const auto size = static_cast<int>(text.size());
    const int start = std::clamp(selectionStart, 0, size);
    const int end = std::clamp(start + std::max(selectionLength, 0), start, size);

    std::string kept = text.substr(0, std::size_t(start)) + text.substr(std::size_t(end));
    const auto room =
        static_cast<std::size_t>(std::max(0, maxLength(box) - static_cast<int>(kept.size())));
    const std::string digits = digitsOf(pasted).substr(0, room);
    kept.insert(std::size_t(start), digits);
    Change(box, std::move(kept));
    // Where the cursor goes: after what was pasted, unless the clamp rewrote the text.
    return std::min(start + static_cast<int>(digits.size()),
                    static_cast<int>(textBox(box).Text.size()));
}

} // namespace morvane
