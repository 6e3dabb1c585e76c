/*
 * Checks how the editor treats input before anything reaches a record, along with the labels,
 * warnings and boxes that follow from it. Typed text goes through stages: KeyPress drops unwanted
 * keys, Change cleans and caps the text, and LostFocus settles the final form, while enterText
 * runs them together. Most tests walk a table of cases and build a new SpeciesEditor for each, so
 * that no case depends on the one before. No file is opened and no species is loaded, so these
 * rules must work on an empty editor.
 */
#include "GenderShares.h"
#include "SpeciesEditor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

// These four boxes cover the different limits and lengths: 255 for a base stat and the catch rate,
// 3 for an effort value, and 65280 for the hatch box, which works in steps of 256.
const TextBoxId kHp{TextKind::txtBASE, 0};
const TextBoxId kSpDefEv{TextKind::txtEVs, 5};
const TextBoxId kHatch{TextKind::txtHatch};
const TextBoxId kCatch{TextKind::txtCR};

TEST(KeyFilter, PassesDigitsAndBackspaceOnly)
{
    SpeciesEditor editor;
    for (int code = 0; code < 256; ++code) {
        // KeyPress returns the code to let a key through and 0 to discard it. Code 8 is backspace,
        // which must pass or typed digits could not be removed.
        const bool passes = (code >= '0' && code <= '9') || code == 8;
        for (const TextBoxId box : {kHp, kSpDefEv, kHatch, kCatch}) {
            EXPECT_EQ(editor.KeyPress(box, code), passes ? code : 0) << "code " << code;
        }
    }
}

// The expected text is the one right after the change, with the box still in use. That is why an
// empty text may stay empty here.
struct ChangeCase
{
    TextBoxId box;
    std::string text;
    std::string shown;
};

TEST(UpperClamp, CapsEveryChangeAtTheBoxLimitAndKeepsDigitsOnly)
{
    // 65280 is 255 * 256, the most that one byte of hatch units can hold. The row of twenty nines
    // does not fit in 64 bits, so the cap must work without overflowing. A minus sign or a decimal
    // point is dropped like any other character, which turns "-5" into 5 and "3.7" into 37.
    const std::vector<ChangeCase> cases = {
        {kHp, "", ""},       // empty is allowed while editing
        {kHp, "255", "255"}, // at the limit
        {kHp, "256", "255"},
        {kHp, "0300", "255"},
        {kHp, "007", "007"}, // in range: left as typed
        {kSpDefEv, "3", "3"},
        {kSpDefEv, "7", "3"},
        {kHatch, "65280", "65280"},
        {kHatch, "65281", "65280"},
        {kCatch, "99999999999999999999", "255"},
        // Pasted text: cleaned to its digits before the clamp.
        {kHp, "1a2", "12"},
        {kHp, "-5", "5"},
        {kHp, "3.7", "37"},
        {kHp, " 42 ", "42"},
        {kHp, "abc", ""},
        {kHp, "9x9x9", "255"},
        {kHatch, "1e9", "19"},
        {kHp, "\xEF\xBC\x94\xEF\xBC\x92", ""}, // full-width digits are not digits
    };
    for (const ChangeCase& c : cases) {
        // A new editor for each case keeps the text of the case before from playing a part in the
        // result.
        SpeciesEditor editor;
        editor.Change(c.box, c.text);
        EXPECT_EQ(editor.textBox(c.box).Text, c.shown) << "text \"" << c.text << "\"";
    }
}

struct TypingCase
{
    TextBoxId box;
    std::string keys;
    std::string shown; // after leaving the box
};

TEST(Typing, FilterLimitClampAndFocusLossTogether)
{
    // The length limit acts before the cap: "1000" stops at "100", and "12" in the one-character
    // effort box stops at "1". Hatch values are rounded to units of 256 with ties going to the
    // even unit: 384 is 1.5 units and becomes 2 (512), while 640 is 2.5 units and also becomes 2.
    const std::vector<TypingCase> cases = {
        {kHp, "300", "255"},        {kHp, "999", "255"},
        {kHp, "1000", "100"}, // the fourth character does not fit
        {kHp, "a1-2.", "12"}, // letters and punctuation never appear
        {kHp, "129\b", "12"}, // backspace removes the last digit
        {kHp, "\b\b", "0"},         {kHp, "", "0"},
        {kSpDefEv, "7", "3"},       {kSpDefEv, "12", "1"},
        {kHatch, "99999", "65280"}, {kHatch, "65280", "65280"},
        {kHatch, "128", "0"}, // halves go to the even multiple
        {kHatch, "384", "512"},     {kHatch, "300", "256"},
        {kHatch, "640", "512"},     {kHatch, "5119", "5120"},
        {kHatch, "", "0"},          {kCatch, "\r45\x16", "45"}, // Enter and Ctrl+V are discarded
    };
    for (const TypingCase& c : cases) {
        SpeciesEditor editor;
        EXPECT_EQ(editor.enterText(c.box, c.keys), c.shown) << "keys \"" << c.keys << "\"";
        EXPECT_EQ(editor.textBox(c.box).Text, c.shown);
    }
}

TEST(FocusLoss, EmptyBecomesZeroOthersStay)
{
    SpeciesEditor editor;
    for (const TextBoxId box : {kHp, kSpDefEv, kCatch, kHatch, TextBoxId{TextKind::txtBaseExp},
                                TextBoxId{TextKind::txtHappy}, TextBoxId{TextKind::txtSGRC}}) {
        // Emptying the box must not put a 0 in at once, or the user could not clear it and type a
        // new number. The 0 comes only when the box is left.
        editor.Change(box, "");
        EXPECT_EQ(editor.textBox(box).Text, "") << "empty while it has the focus";
        editor.LostFocus(box);
        EXPECT_EQ(editor.textBox(box).Text, "0");
    }
    // Leading zeros survive in an ordinary box, whose text is only filled in when empty. The hatch
    // box is rounded and so rewritten: 300 is about 1.17 units, which gives 256.
    editor.Change(kHp, "007");
    editor.LostFocus(kHp);
    EXPECT_EQ(editor.textBox(kHp).Text, "007");
    editor.Change(kHatch, "00300");
    editor.LostFocus(kHatch);
    EXPECT_EQ(editor.textBox(kHatch).Text, "256"); // written back as a plain number
}

TEST(FocusLoss, ActsOnTheBoxThatLostItOnly)
{
    SpeciesEditor editor;
    for (int i = 0; i < 6; ++i) {
        editor.Change({TextKind::txtBASE, i}, "");
    }
    // All six base stat boxes are empty, so filling in more than the one named would show.
    editor.LostFocus({TextKind::txtBASE, 4});
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(editor.textBox({TextKind::txtBASE, i}).Text, i == 4 ? "0" : "") << i;
    }
}

TEST(GenderShares, ShortestFormWithAtMostTwoDecimals)
{
    struct Case
    {
        double percent;
        const char* separator;
        const char* text;
    };
    // The text is rounded to two decimals and then loses its trailing zeros, so 12.2047 becomes
    // 12.20 and then 12.2. 0.125 and 0.375 are exact in binary and therefore real ties: they go to
    // 0.12 and 0.38, whose last digits are even.
    const std::vector<Case> cases = {
        {0, ".", "0"},          {100, ".", "100"},     {50, ".", "50"},
        {12.2047, ".", "12.2"}, {0.3937, ".", "0.39"}, {99.6063, ".", "99.61"},
        {12.2047, ",", "12,2"}, {7.05, ".", "7.05"},   {0.004, ".", "0"},
        {0.125, ".", "0.12"}, // an exact half goes to the even neighbour
        {0.375, ".", "0.38"},   {1.999, ".", "2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatShare(c.percent, c.separator), c.text) << c.percent;
    }
}

TEST(GenderShares, SliderWritesBothLabels)
{
    struct Case
    {
        int value;
        const char* female;
        const char* male;
    };
    // The female share is the position divided by 254: position 1 gives 0.3937%, shown as 0.39,
    // and the male label gets the remaining 99.61. Values outside 0 to 254 are moved to the nearer
    // end.
    const std::vector<Case> cases = {
        {0, "F\r\n0%", "M\r\n100%"},      {1, "F\r\n0.39%", "M\r\n99.61%"},
        {31, "F\r\n12.2%", "M\r\n87.8%"}, {127, "F\r\n50%", "M\r\n50%"},
        {254, "F\r\n100%", "M\r\n0%"},    {-5, "F\r\n0%", "M\r\n100%"},
        {400, "F\r\n100%", "M\r\n0%"},
    };
    for (const Case& c : cases) {
        SpeciesEditor editor;
        editor.hsGenRat_Change(c.value);
        EXPECT_EQ(editor.state().lblGenRatio[1].Caption, c.female) << c.value;
        EXPECT_EQ(editor.state().lblGenRatio[2].Caption, c.male) << c.value;
    }
    SpeciesEditor editor;
    editor.hsGenRat_Change(400);
    // The slider itself takes the capped value, not just the labels, so what is stored cannot
    // disagree with what is shown.
    EXPECT_EQ(editor.state().hsGenRat.Value, 254);
}

TEST(GenderShares, UsesTheSeparatorItIsGivenAndSharesAddUpForEveryPosition)
{
    // The comma is given to the constructor, so the result does not depend on the locale of the
    // machine that runs the test.
    SpeciesEditor editor(",");
    for (int v = 0; v <= 254; ++v) {
        editor.hsGenRat_Change(v);
        // Turns a caption into whole hundredths, so that the sum can be compared exactly.
        // "F\r\n12,2%" becomes "12,2", its decimals are filled up to "20", and the result is 1220.
        // With 8780 from the male label this makes 10000.
        const auto hundredths = [](std::string caption) {
            caption = caption.substr(3, caption.size() - 4); // drop "F\r\n" and "%"
            const auto comma = caption.find(',');
            EXPECT_EQ(caption.find('.'), std::string::npos) << caption;
            if (comma == std::string::npos) {
                return std::stoi(caption) * 100;
            }
            std::string decimals = caption.substr(comma + 1);
            EXPECT_TRUE(decimals.size() == 1 || decimals.size() == 2) << caption;
            // A trailing zero would mean that the shortest form was not used.
            EXPECT_NE(decimals.back(), '0') << caption;
            decimals.resize(2, '0');
            return std::stoi(caption.substr(0, comma)) * 100 + std::stoi(decimals);
        };
        // The two labels are rounded separately, so their sum is checked at every position: a pair
        // of ties rounded the wrong way would be off by a hundredth.
        EXPECT_EQ(hundredths(editor.state().lblGenRatio[1].Caption) +
                      hundredths(editor.state().lblGenRatio[2].Caption),
                  10000)
            << "position " << v;
    }
}

TEST(AbilityWarning, OnlyWhenBothAreNoneThenStench)
{
    struct Case
    {
        int first;
        int second;
        bool warns;
    };
    for (const Case c :
         {Case{0, 0, true}, Case{0, 1, false}, Case{1, 0, false}, Case{65, 34, false}}) {
        // The answer depends on the pair and not on which of the two boxes is left, so both are
        // tried.
        for (int leaving = 0; leaving < 2; ++leaving) {
            SpeciesEditor editor;
            editor.cbo_Click({ListKind::cboAB, 0}, c.first);
            editor.cbo_Click({ListKind::cboAB, 1}, c.second);
            EXPECT_EQ(editor.cboAB_LostFocus(leaving), c.warns);
            EXPECT_EQ(editor.state().cboAB[0].ListIndex, c.first) << "the warning changes nothing";
        }
    }
    SpeciesEditor editor;
    editor.cbo_Click({ListKind::cboAB, 0}, 0);
    editor.cbo_Click({ListKind::cboAB, 1}, 0);
    ASSERT_TRUE(editor.cboAB_LostFocus(1));
    // Closing the warning is what changes the pick: the first ability moves from entry 0 to entry
    // 1 and the second stays. The pair is then no longer 0 and 0, so leaving a box again raises no
    // warning.
    editor.AbilityWarningClosed();
    EXPECT_EQ(editor.state().cboAB[0].ListIndex, 1);
    EXPECT_EQ(editor.state().cboAB[1].ListIndex, 0);
    EXPECT_FALSE(editor.cboAB_LostFocus(0)) << "shown once";
}

TEST(CheckAll, SetsAllHundredBoxesToItsOwnNewState)
{
    SpeciesEditor editor;
    // One box is checked beforehand, so the test would notice if the boxes were flipped and not
    // set: this one would end up unchecked.
    editor.chk_Click(CheckArray::chkTM916, 3, 1);
    editor.chkAll_Click(1);
    for (int flag = 0; flag < 100; ++flag) {
        EXPECT_EQ(editor.machine(flag).Value, 1) << flag;
    }
    editor.chk_Click(CheckArray::chkHM0508, 2, 0);
    EXPECT_EQ(editor.state().chkAll.Value, 1) << "single boxes leave it alone";
    editor.chkAll_Click(0);
    for (int flag = 0; flag < 100; ++flag) {
        EXPECT_EQ(editor.machine(flag).Value, 0) << flag;
    }
    // The boxes are checked again first, as state 2 could not be seen to clear anything on boxes
    // that are already empty.
    editor.chkAll_Click(1);
    editor.chkAll_Click(2); // grayed counts as unchecked
    for (int flag = 0; flag < 100; ++flag) {
        EXPECT_EQ(editor.machine(flag).Value, 0) << flag;
    }
}

TEST(MachineBoxes, FlagsMapToTheirArraysAndBack)
{
    struct Case
    {
        int flag;
        CheckArray array;
        int index;
    };
    // Most arrays hold eight boxes, so flag 87 is 10 * 8 + 7, the last box of the eleventh array.
    // The rows from 88 on mark the places where this stops: the last four TMs and the two HM
    // groups have four boxes each, so dividing by eight is not enough there.
    const std::vector<Case> cases = {
        {0, CheckArray::chkTM18, 0},    {7, CheckArray::chkTM18, 7},
        {8, CheckArray::chkTM916, 0},   {87, CheckArray::chkTM8188, 7},
        {88, CheckArray::chkTM8992, 0}, {91, CheckArray::chkTM8992, 3},
        {92, CheckArray::chkHM0104, 0}, {95, CheckArray::chkHM0104, 3},
        {96, CheckArray::chkHM0508, 0}, {99, CheckArray::chkHM0508, 3},
    };
    for (const Case& c : cases) {
        const MachineBox box = SpeciesEditor::machineBox(c.flag);
        EXPECT_EQ(box.array, c.array) << c.flag;
        EXPECT_EQ(box.index, c.index) << c.flag;
    }
    EXPECT_THROW(SpeciesEditor::machineBox(-1), std::out_of_range);
    EXPECT_THROW(SpeciesEditor::machineBox(100), std::out_of_range);
}

TEST(Picks, RefuseEntriesTheListDoesNotHave)
{
    SpeciesEditor editor;
    // Both kinds of bad index are refused: an entry outside the list, as 18 for a type or -1, and
    // a control that does not exist, as a third ability box or a fifth box among the last TMs.
    EXPECT_THROW(editor.cbo_Click({ListKind::cboTYPE, 0}, 18), std::out_of_range);
    EXPECT_THROW(editor.cbo_Click({ListKind::cboColor}, -1), std::out_of_range);
    EXPECT_THROW(editor.cbo_Click({ListKind::cboAB, 2}, 1), std::out_of_range);
    EXPECT_THROW(editor.chk_Click(CheckArray::chkTM8992, 4, 1), std::out_of_range);
    // 464 is the last index of a list of 465 items, so the largest valid pick must still be
    // accepted.
    editor.cbo_Click({ListKind::cboITEM, 1}, 464);
    EXPECT_EQ(editor.state().cboITEM[1].ListIndex, 464);
}

} // namespace
} // namespace morvane
