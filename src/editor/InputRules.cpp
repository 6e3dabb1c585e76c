// The rules that keep typed values inside what the record can hold: the key filter, the upper
// clamp, empty-to-zero and the hatch rounding on focus loss, the gender captions, the ability
// warning. Assigning a text from a rule runs the change rule again, nested, as a widget would.
#include "BoxNumbers.h"
#include "GenderShares.h"
#include "SpeciesEditor.h"

#include <algorithm>

namespace morvane {
namespace {

constexpr int kBackspace = 8;

} // namespace

int SpeciesEditor::KeyPress(TextBoxId box, int keyAscii) const
{
    textBox(box); // validates the id
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == kBackspace) {
        return keyAscii;
    }
    return 0;
}

void SpeciesEditor::setText(TextBoxId box, std::string text)
{
    Change(box, std::move(text));
}

void SpeciesEditor::Change(TextBoxId box, std::string text)
{
    TextBox& target = textBoxRef(box);
    target.Text = std::move(text);
    // Only pasting brings anything but digits; keep its digits so no rule or save ever sees
    // text that is not a number.
    if (!allDigits(target.Text)) {
        setText(box, digitsOf(target.Text));
        return;
    }
    if (target.Text.empty()) {
        return; // allowed while the user edits; leaving the box makes it "0"
    }
    const int largest = largestValue(box);
    if (numberOf(target.Text) > largest) {
        setText(box, std::to_string(largest));
    }
}

void SpeciesEditor::LostFocus(TextBoxId box)
{
    if (textBox(box).Text.empty()) {
        setText(box, "0");
    }
    if (box.kind == TextKind::txtHatch) {
        setText(box, std::to_string(hatchUnits(textBox(box)) * 256));
    }
}

const std::string& SpeciesEditor::enterText(TextBoxId box, std::string_view keys)
{
    setText(box, "");
    for (const char key : keys) {
        const int code = KeyPress(box, static_cast<unsigned char>(key));
        const std::string& text = textBox(box).Text;
        if (code == kBackspace) {
            if (!text.empty()) {
                setText(box, text.substr(0, text.size() - 1));
            }
        } else if (code != 0 && text.size() < static_cast<std::size_t>(maxLength(box))) {
            setText(box, text + static_cast<char>(code));
        }
    }
    LostFocus(box);
    return textBox(box).Text;
}

void SpeciesEditor::hsGenRat_Change(int value)
{
    ScrollBar& slider = m_state.hsGenRat;
    slider.Value = std::clamp(value, ScrollBar::Min, ScrollBar::Max);
    m_state.lblGenRatio[1].Caption = femaleShareCaption(slider.Value, m_decimalSeparator);
    m_state.lblGenRatio[2].Caption = maleShareCaption(slider.Value, m_decimalSeparator);
}

bool SpeciesEditor::cboAB_LostFocus(int index)
{
    comboBox({ListKind::cboAB, index}); // validates the index
    // No selection (-1) is not "None".
    return m_state.cboAB[0].ListIndex == 0 && m_state.cboAB[1].ListIndex == 0;
}

void SpeciesEditor::AbilityWarningClosed()
{
    cbo_Click({ListKind::cboAB, 0}, 1); // "Stench"
}

} // namespace morvane
