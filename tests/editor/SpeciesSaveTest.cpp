/*
 * Checks that saving writes the edited record back into the archive byte for byte and leaves the
 * other bytes as they were. An EditorFile builds an archive from 44-byte records keyed by member
 * number, load(i) opens list entry i, the control handlers change the editor's state, and
 * mnuSave_Click writes the record, which the tests then read back from disk. A load has to come
 * before a save. Tests that call Change instead of enterText leave the text in a box that still
 * has the focus, so the save has to interpret it itself.
 */
#include "EditorTestSupport.h"
#include "HexFunctions.h"
#include "RecordSaveError.h"

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace morvane {
namespace {

using test::EditorFile;
using test::withBytes;

// Zero-based offset of member 1's record. Records are 44 bytes long, so member 493 starts at 4104
// + 492 * 44 = 25752, the value of kArceus below.
constexpr std::int32_t kBulbasaur = 4104;

TEST(Save, WithoutEditsLeavesTheFileAsItWas)
{
    // The second record is not loaded. Comparing the whole file also shows a write that lands
    // before the first record or runs on into the second.
    EditorFile file({{1, test::bulbasaurRecord()}, {2, test::bulbasaurRecord()}});
    const auto before = test::readAll(file.file());
    file.load(0).mnuSave_Click();
    file.editor().mnuSave_Click(); // twice writes the same bytes twice
    EXPECT_EQ(test::readAll(file.file()), before);
}

TEST(Save, WritesEveryEditedField)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    SpeciesEditor& editor = file.load(0);
    // Six different values, so that two stats written in each other's place would show in bytes 0
    // to 5.
    for (int i = 0; i < 6; ++i) {
        editor.enterText({TextKind::txtBASE, i}, std::to_string(100 + i));
    }
    editor.cbo_Click({ListKind::cboTYPE, 0}, 10);
    editor.cbo_Click({ListKind::cboTYPE, 1}, 9); // "???" is an ordinary entry
    editor.enterText({TextKind::txtCR}, "3");
    editor.enterText({TextKind::txtBaseExp}, "255");
    editor.cbo_Click({ListKind::cboExpMax}, 5);
    editor.enterText({TextKind::txtEVs, 0}, "3");
    // Items take two bytes, low byte first: 464 is 0x01D0, so byte 12 gets 0xD0 and byte 13 gets
    // 1.
    editor.cbo_Click({ListKind::cboITEM, 0}, 464);
    editor.cbo_Click({ListKind::cboITEM, 1}, 221);
    editor.hsGenRat_Change(254);
    editor.enterText({TextKind::txtHatch}, "10240");
    editor.enterText({TextKind::txtHappy}, "0");
    // Egg groups are stored one higher than their list index: entry 14 becomes 15 in byte 20 and
    // entry 0 becomes 1 in byte 21.
    editor.cbo_Click({ListKind::cboEGG, 0}, 14);
    editor.cbo_Click({ListKind::cboEGG, 1}, 0);
    editor.cbo_Click({ListKind::cboAB, 0}, 123);
    editor.cbo_Click({ListKind::cboAB, 1}, 1);
    editor.enterText({TextKind::txtSGRC}, "30");
    editor.cbo_Click({ListKind::cboColor}, 10);
    // The machine boxes are one run of bits from byte 28 on, lowest bit first. Box 5 of the first
    // eight is bit 5 of byte 28; box 7 of chkTM8188 is bit 87 of the run, so byte 28 + 10 = 38,
    // mask 0x80.
    editor.chk_Click(CheckArray::chkTM18, 5, 0);
    editor.chk_Click(CheckArray::chkTM8188, 7, 1);
    editor.mnuSave_Click();

    // The expectation starts from the loaded bytes, so bytes not listed, such as 26 and 27, must
    // come back unchanged.
    RecordBytes expected = test::bulbasaurRecord();
    expected =
        withBytes({{0, 100},  {1, 101},  {2, 102},  {3, 103}, {4, 104}, {5, 105},   {6, 10},
                   {7, 9},    {8, 3},    {9, 255},  {10, 3},  {11, 1},  {12, 0xD0}, {13, 1},
                   {14, 221}, {15, 0},   {16, 254}, {17, 40}, {18, 0},  {19, 5},    {20, 15},
                   {21, 1},   {22, 123}, {23, 1},   {24, 30}, {25, 10}, {28, 0x00}, {38, 0x80}},
                  expected);
    EXPECT_EQ(file.record(1), expected);
}

// A half goes to the even neighbour: 5248 / 256 = 20.5 is stored as 20, but 5504 / 256 = 21.5 as
// 22. 127 and 129 lie on either side of the half at 128 and give 0 and 1. Empty text counts as 0,
// and 65280 = 255 * 256 just fills the byte.
TEST(Save, HatchTextsDivideBy256HalvesToEven)
{
    struct Case
    {
        const char* text;
        int stored;
    };
    for (const Case c : {Case{"0", 0}, Case{"5120", 20}, Case{"5248", 20}, Case{"5504", 22},
                         Case{"65280", 255}, Case{"", 0}, Case{"127", 0}, Case{"129", 1}}) {
        EditorFile file({{1, test::bulbasaurRecord()}});
        SpeciesEditor& editor = file.load(0);
        editor.Change({TextKind::txtHatch}, c.text); // still in the box: no rounding yet
        editor.mnuSave_Click();
        EXPECT_EQ(file.record(1)[17], c.stored) << "\"" << c.text << "\"";
    }
}

// Stat s takes the two bits from bit 2 * s of the 16-bit value in bytes 10 (low) and 11 (high). In
// the third case 1 << 2, 2 << 4 and 3 << 6 add up to 0xE4; in the high byte 3 and 2 << 2 give
// 0x0B, which with the kept 0xA0 makes 0xAB.
TEST(Save, PacksEffortValuesAndKeepsTheUnusedBits)
{
    struct Case
    {
        std::vector<std::string> texts;
        int low;
        int high;
    };
    const std::vector<Case> cases = {
        {{"1", "0", "0", "2", "0", "0"}, 0x81, 0xA0},
        {{"3", "3", "3", "3", "3", "3"}, 0xFF, 0xAF},
        {{"0", "1", "2", "3", "3", "2"}, 0xE4, 0xAB},
        {{"", "", "", "", "1", ""}, 0x00, 0xA1}, // empty boxes count as 0
    };
    for (const Case& c : cases) {
        // Bits 12-15 (1010 here) belong to no control and keep their values.
        EditorFile file({{1, withBytes({{10, 0xFF}, {11, 0xAF}})}});
        SpeciesEditor& editor = file.load(0);
        // The stored record has all twelve effort bits set, so a save that only ORed the new
        // values in would fail on the zeros.
        for (int s = 0; s < 6; ++s) {
            editor.Change({TextKind::txtEVs, s}, c.texts[static_cast<std::size_t>(s)]);
        }
        editor.mnuSave_Click();
        EXPECT_EQ(file.record(1)[10], c.low);
        EXPECT_EQ(file.record(1)[11], c.high);
    }
}

// The HM boxes follow the TM boxes in the same run: chkHM0104 uses bits 4-7 of byte 39 and
// chkHM0508 bits 0-3 of byte 40. Clearing bit 5 turns 0xFF into 0xDF.
TEST(Save, TmHmBytes)
{
    EditorFile file({{1, withBytes({{39, 0xFF}, {40, 0xF0}})}});
    SpeciesEditor& editor = file.load(0);
    editor.chk_Click(CheckArray::chkTM18, 0, 1);
    editor.chk_Click(CheckArray::chkTM18, 7, 1);
    editor.chk_Click(CheckArray::chkHM0104, 1, 0); // HM02: bit 5 of byte 39
    for (int i = 0; i < 4; ++i) {
        editor.chk_Click(CheckArray::chkHM0508, i, 1);
    }
    editor.mnuSave_Click();
    const RecordBytes r = file.record(1);
    EXPECT_EQ(r[28], 0x81);
    EXPECT_EQ(r[39], 0xDF);
    EXPECT_EQ(r[40], 0xFF) << "bits 4-7 of byte 40 keep their values";

    editor.chkAll_Click(1);
    editor.mnuSave_Click();
    for (int b = 28; b <= 39; ++b) {
        EXPECT_EQ(file.record(1)[static_cast<std::size_t>(b)], 0xFF) << b;
    }
    EXPECT_EQ(file.record(1)[40], 0xFF);
    // Clearing all boxes empties only the low half of byte 40; the 0xF0 above it has no box.
    editor.chkAll_Click(0);
    editor.mnuSave_Click();
    EXPECT_EQ(file.record(1)[40], 0xF0);
}

// 255 marks a record without gender and must survive a save that did not touch the slider. Loading
// entry 0 afterwards shows that this state does not carry over to the next record: there the
// slider's 200 is written.
TEST(Save, GenderlessKeepsItsByte)
{
    EditorFile file({{1, withBytes({{16, 31}})}, {2, withBytes({{16, 255}})}});
    file.load(1).mnuSave_Click();
    EXPECT_EQ(file.record(2)[16], 255);

    SpeciesEditor& editor = file.load(0);
    editor.hsGenRat_Change(200);
    editor.mnuSave_Click();
    EXPECT_EQ(file.record(1)[16], 200);
}

// The list covers bits 0-6 and bit 7 is kept apart. Picking 3 on 129 (0x81) gives 0x80 + 3 = 131;
// picking 1 on 200 (0xC8) replaces all seven low bits and gives 129. Without a pick the byte stays
// as stored, even when its low bits match no entry.
TEST(Save, ColourKeepsItsSeparateBitSeven)
{
    struct Case
    {
        int stored;
        int picked; // -1: not picked
        int written;
    };
    const std::vector<Case> cases = {
        {129, -1, 129}, {129, 3, 131}, {3, 0, 0},    {138, -1, 138},
        {200, -1, 200}, {200, 1, 129}, {11, -1, 11}, {60, 2, 2},
    };
    for (const Case& c : cases) {
        EditorFile file({{1, withBytes({{25, c.stored}})}});
        SpeciesEditor& editor = file.load(0);
        if (c.picked >= 0) {
            editor.cbo_Click({ListKind::cboColor}, c.picked);
        }
        editor.mnuSave_Click();
        EXPECT_EQ(file.record(1)[25], c.written) << c.stored << " picked " << c.picked;
    }
}

// These values have no list entry, so their combo boxes load with ListIndex -1. A save must not
// turn that -1 into a byte. For the egg groups 0 is such a value, because the first entry is
// stored as 1.
TEST(Save, ValuesTheListsCannotShowStayUnlessAnEntryIsPicked)
{
    const RecordBytes odd = withBytes({{6, 18},
                                       {7, 200},
                                       {12, 0xD1},
                                       {13, 0x01},
                                       {14, 0xFF},
                                       {15, 0xFF},
                                       {19, 6},
                                       {20, 0},
                                       {21, 16},
                                       {22, 124},
                                       {23, 255},
                                       {25, 12}},
                                      test::bulbasaurRecord());
    {
        EditorFile file({{1, odd}});
        SpeciesEditor& editor = file.load(0);
        EXPECT_EQ(editor.state().cboTYPE[0].ListIndex, -1);
        editor.mnuSave_Click();
        EXPECT_EQ(file.record(1), odd);
    }
    EditorFile file({{1, odd}});
    SpeciesEditor& editor = file.load(0);
    editor.cbo_Click({ListKind::cboTYPE, 0}, 1);
    editor.cbo_Click({ListKind::cboITEM, 1}, 2);
    editor.cbo_Click({ListKind::cboExpMax}, 4);
    editor.cbo_Click({ListKind::cboEGG, 0}, 14);
    editor.cbo_Click({ListKind::cboAB, 1}, 5);
    editor.mnuSave_Click();
    // A pick replaces its own field only, and both bytes of an item: 0xFFFF becomes 2, 0. The odd
    // values in bytes 7, 12, 13, 21, 22 and 25 stay.
    const RecordBytes expected =
        withBytes({{6, 1}, {14, 2}, {15, 0}, {19, 4}, {20, 15}, {23, 5}}, odd);
    EXPECT_EQ(file.record(1), expected);
}

// Texts that are no plain number still give a byte: empty and "-" become 0, and "x1y2" becomes 12.
// The empty txtSGRC shows that the save gets through to its last text field.
TEST(Save, EmptyAndPastedBoxesNeverStopTheSaveHalfWay)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    SpeciesEditor& editor = file.load(0);
    editor.Change({TextKind::txtBASE, 0}, "");   // the box that still has the focus
    editor.Change({TextKind::txtSGRC}, "");      // the last text field written
    editor.Change({TextKind::txtHappy}, "x1y2"); // pasted: kept as its digits
    editor.Change({TextKind::txtCR}, "-");
    editor.mnuSave_Click();
    const RecordBytes expected =
        withBytes({{0, 0}, {24, 0}, {18, 12}, {8, 0}}, test::bulbasaurRecord());
    EXPECT_EQ(file.record(1), expected);
}

// The check for two "None" abilities sits in cboAB_LostFocus, not in the save. The second ability
// is "None" already, so picking entry 0 for the first makes both 0, and the save writes them.
TEST(Save, BothAbilitiesNoneAreWrittenWhenTheFocusNeverLeft)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    SpeciesEditor& editor = file.load(0);
    editor.cbo_Click({ListKind::cboAB, 0}, 0);
    editor.mnuSave_Click();
    EXPECT_EQ(file.record(1)[22], 0);
    EXPECT_EQ(file.record(1)[23], 0);
    // Leaving the box afterwards warns; closing the warning picks "Stench".
    ASSERT_TRUE(editor.cboAB_LostFocus(0));
    editor.AbilityWarningClosed();
    editor.mnuSave_Click();
    EXPECT_EQ(file.record(1)[22], 1);
}

// 200 has no list entry, so the second box shows nothing (-1). That is not "None" (0), and leaving
// the first box does not warn.
TEST(Save, AbilityWithNoSelectionDoesNotCountAsNone)
{
    EditorFile file({{1, withBytes({{22, 0}, {23, 200}})}});
    SpeciesEditor& editor = file.load(0);
    EXPECT_EQ(editor.state().cboAB[1].ListIndex, -1);
    EXPECT_FALSE(editor.cboAB_LostFocus(0));
}

TEST(Save, WriteErrorReachesTheCaller)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    SpeciesEditor& editor = file.load(0);
    std::filesystem::remove(file.file());
    std::filesystem::create_directory(file.file()); // cannot be opened for writing
    try {
        editor.mnuSave_Click();
        // FAIL returns from the test and throws nothing by default, so the handler below sees only
        // what the save threw.
        FAIL() << "the save into a directory succeeded";
    } catch (const FileAccessError& error) {
        EXPECT_EQ(error.path(), file.file().string());
        // Error positions count from 1, hence the offset plus one.
        EXPECT_EQ(error.position(), kBulbasaur + 1) << "the record's position";
    }
}

#ifndef _WIN32
// A write the system cuts short: the record is the last thing in a file that may not grow past
// offset 19 of it, so the one write of the record stops there. The save puts the old bytes
// back over the 19 it wrote and says so.
TEST(Save, AWriteTheSystemCutsShortPutsTheOldBytesBack)
{
    constexpr std::int32_t kArceus = 25752;
    EditorFile file({{493, test::bulbasaurRecord()}});
    // List entries and members drift apart further down the list: entry 0 is member 1, but entry
    // 497 is member 493.
    SpeciesEditor& editor = file.load(497);
    for (int i = 0; i < 6; ++i) {
        editor.enterText({TextKind::txtBASE, i}, "200");
    }
    // Byte 18 is the last of the 19 that fit. With bytes 0 to 5 changed as well, both ends of the
    // written part differ from the old record, so the final comparison would show a missing
    // rollback.
    editor.enterText({TextKind::txtHappy}, "3");
    const auto before = test::readAll(file.file());

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Only the soft limit is lowered, to 25752 + 19 = 25771. Keeping rlim_max lets the process
    // raise it again without privileges.
    const rlimit capped{static_cast<rlim_t>(kArceus + 19), previous.rlim_max};
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with EFBIG instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
    // The error is kept for later, so that the limit and the signal handler are restored before an
    // assertion can leave the test.
    std::optional<RecordSaveError> error;
    try {
        editor.mnuSave_Click();
    } catch (const RecordSaveError& e) {
        error = e;
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(error) << "the save past the limit succeeded";
    EXPECT_EQ(error->position(), kArceus + 1);
    EXPECT_EQ(error->kind(), RecordSaveError::Kind::WriteFailed);
    EXPECT_TRUE(error->recordUnchanged());
    EXPECT_EQ(error->reason(), "cannot save the record: cannot write: File too large; 19 of its 44 "
                               "bytes had been written and were put back: the record is unchanged");
    EXPECT_EQ(test::readAll(file.file()), before);
}
#endif

// Disabling the controls withdraws the permission to save that a load gave, so the old record
// cannot be written after another file was chosen.
TEST(Save, RefusedBeforeAnyLoadAndAfterAnotherFileWasChosen)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    EXPECT_THROW(file.editor().mnuSave_Click(), std::logic_error);
    file.load(0);
    file.editor().EnableAllControls(false);
    EXPECT_THROW(file.editor().mnuSave_Click(), std::logic_error);
}

} // namespace
} // namespace morvane
