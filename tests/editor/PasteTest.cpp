// Pasting into a numeric box: digits kept, then the character limit, then the clamp.
#include "SpeciesEditor.h"

#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

struct PasteCase
{
    TextBoxId box;
    std::string before;
    int selectionStart;
    int selectionLength;
    std::string pasted;
    std::string after;
    int cursor;
};

TEST(Paste, CleansThenLimitsThenClamps)
{
    const TextBoxId hp{TextKind::txtBASE, 0};
    const TextBoxId ev{TextKind::txtEVs, 2};
    const TextBoxId hatch{TextKind::txtHatch};
    const PasteCase cases[] = {
        {hp, "", 0, 0, "ab1c2", "12", 2},     // not "1": the limit counts digits only
        {hp, "", 0, 0, "1234", "123", 3},     // the limit keeps the first digits
        {hp, "", 0, 0, "999", "255", 3},      // then the clamp
        {hp, "", 0, 0, " 4-5,6 ", "255", 3},  // signs, spaces, separators go; 456 clamps
        {hp, "1", 1, 0, "x2", "12", 2},       // at the cursor
        {hp, "19", 1, 0, "8", "189", 2},      // in the middle
        {hp, "45", 0, 2, "7", "7", 1},        // over the selection
        {hp, "123", 0, 3, "a9b9", "99", 2},   // a selected full box is replaced
        {hp, "123", 3, 0, "4", "123", 3},     // a full box takes nothing more
        {hp, "12", 2, 0, "letters", "12", 2}, // nothing to paste
        {ev, "", 0, 0, "7", "3", 1},          // clamp of an effort value
        {ev, "", 0, 0, "x12", "1", 1},        // one character
        {hatch, "", 0, 0, "65,280", "65280", 5},
        {hatch, "", 0, 0, "99 999 9", "65280", 5},
        {hp, "12", 5, 9, "3", "123", 3}, // a selection beyond the text is cut to it
    };
    for (const PasteCase& c : cases) {
        SpeciesEditor editor;
        editor.Change(c.box, c.before);
        const int cursor = editor.Paste(c.box, c.selectionStart, c.selectionLength, c.pasted);
        EXPECT_EQ(editor.textBox(c.box).Text, c.after) << c.before << " + " << c.pasted;
        EXPECT_EQ(cursor, c.cursor) << c.before << " + " << c.pasted;
    }
}

} // namespace
} // namespace morvane
