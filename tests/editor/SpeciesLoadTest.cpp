/*
 * Checks what the editor shows after a list position is chosen. Most tests write a file with a few
 * chosen bytes in one record, load its position and read the controls from the editor state, so
 * each stored byte can be traced to a text, list index, slider or check box. The state is handed
 * out by reference and changes with the next load, which makes the order of loads and checks
 * matter. The last tests cover values left from a previous species, a record cut off by the end of
 * the file, and a file that cannot be read.
 */
#include "EditorTestSupport.h"
#include "HexFunctions.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>
#include <vector>

namespace morvane {
namespace {

using test::EditorFile;
using test::withBytes;

// Gathers the checked TM and HM boxes in ascending order, so a test can compare them with one
// list. Flags 0 to 91 are TM01 to TM92 and flags 92 to 99 are HM01 to HM08.
std::vector<int> checkedFlags(const SpeciesEditor& editor)
{
    std::vector<int> flags;
    for (int flag = 0; flag < 100; ++flag) {
        if (editor.machine(flag).Value == 1) {
            flags.push_back(flag);
        }
    }
    return flags;
}

TEST(Load, ShowsEveryFieldOfTheRecord)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    const EditorState& s = file.load(0).state();

    // The boxes follow the order of the bytes in the record, where speed comes fourth, before the
    // two special stats.
    const std::vector<std::string> base = {"45", "49", "49", "45", "65", "65"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s.txtBASE[i].Text, base[i]) << i;
    }
    EXPECT_EQ(s.cboTYPE[0].ListIndex, 12);
    EXPECT_EQ(s.cboTYPE[1].ListIndex, 3);
    EXPECT_EQ(s.txtCR.Text, "45");
    EXPECT_EQ(s.txtBaseExp.Text, "64");
    EXPECT_EQ(s.cboExpMax.ListIndex, 3);
    const std::vector<std::string> evs = {"0", "0", "0", "0", "1", "0"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s.txtEVs[i].Text, evs[i]) << i;
    }
    // The fifth effort value takes bits 8 and 9 of its word, so a value of 1 sets bit 8.
    EXPECT_EQ(s.EVBits[8], 1);
    EXPECT_EQ(s.cboITEM[0].ListIndex, 0);
    EXPECT_EQ(s.cboITEM[1].ListIndex, 0);
    EXPECT_EQ(s.hsGenRat.Value, 31);
    EXPECT_EQ(s.lblGenRatio[1].Caption, "F\r\n12.2%");
    EXPECT_EQ(s.lblGenRatio[2].Caption, "M\r\n87.8%");
    EXPECT_EQ(s.txtHatch.Text, "5120");
    EXPECT_EQ(s.txtHappy.Text, "70");
    EXPECT_EQ(s.cboEGG[0].ListIndex, 0);
    EXPECT_EQ(s.cboEGG[1].ListIndex, 6);
    EXPECT_EQ(s.cboAB[0].ListIndex, 65);
    EXPECT_EQ(s.cboAB[1].ListIndex, 0);
    EXPECT_EQ(s.txtSGRC.Text, "0");
    EXPECT_EQ(s.cboColor.ListIndex, 3);
    EXPECT_EQ(checkedFlags(file.editor()), (std::vector<int>{5, 8, 9, 92, 95, 97}));
    EXPECT_EQ(s.CurrentIndex, 0);
    EXPECT_EQ(s.CurrentOffset, 4104 + 40) << "the last field read";
}

TEST(Load, RetitlesAndEnablesTheWindow)
{
    EditorFile file;
    // A reference to the live state, not a copy: these checks have to come before the load below,
    // which changes the same object.
    const EditorState& before = file.editor().state();
    EXPECT_EQ(before.Caption, "Morvane");
    EXPECT_FALSE(before.mnuSave.Visible);
    EXPECT_FALSE(before.mnuSave.Enabled);
    EXPECT_FALSE(before.txtBASE[0].Enabled);
    EXPECT_FALSE(before.chkTM8188[7].Enabled);

    // List position 386 is far from its place in the file: record 496 begins at 4060 + 44 * 496 =
    // 25884.
    const EditorState& s = file.load(386).state();
    EXPECT_EQ(s.Caption, "Morvane - Deoxys (Attack)");
    EXPECT_EQ(s.mnuSave.Caption, "Save Deoxys (Attack) Data");
    EXPECT_TRUE(s.mnuSave.Visible);
    EXPECT_TRUE(s.mnuSave.Enabled);
    EXPECT_TRUE(s.ControlsEnabled);
    EXPECT_TRUE(s.txtBASE[0].Enabled);
    EXPECT_TRUE(s.txtHatch.Enabled);
    EXPECT_TRUE(s.cboColor.Enabled);
    EXPECT_TRUE(s.chkHM0508[3].Enabled);
    EXPECT_TRUE(s.chkAll.Enabled);
    EXPECT_TRUE(s.hsGenRat.Enabled);
    EXPECT_EQ(s.CurrentOffset, 25884 + 40) << "record 496";

    // Disabling reaches the save menu as well as the boxes, but leaves the texts, the caption and
    // the menu's visibility alone.
    file.editor().EnableAllControls(false);
    EXPECT_FALSE(s.txtBASE[0].Enabled);
    EXPECT_FALSE(s.mnuSave.Enabled);
    EXPECT_TRUE(s.mnuSave.Visible) << "stays visible once a species was chosen";
    EXPECT_EQ(s.Caption, "Morvane - Deoxys (Attack)");
    EXPECT_EQ(s.txtBASE[0].Text, "0") << "the old values stay";
}

TEST(Load, ReadsTheRecordOfEachListPosition)
{
    // A marker byte in every offered record proves which record each position reads.
    std::map<int, RecordBytes> records;
    // A record number can exceed one byte, so it is split over the first two stats. Record 496 is
    // stored as 240 and 1, and is put together again below as 240 + 256 * 1.
    for (int r = 0; r < kDiamondPearlMembers; ++r) {
        records[r] = withBytes({{0, r % 256}, {1, r / 256}});
    }
    EditorFile file(records);
    for (int p = 0; p < kSpeciesCount; ++p) {
        const EditorState& s = file.load(p).state();
        const int record = std::stoi(s.txtBASE[0].Text) + 256 * std::stoi(s.txtBASE[1].Text);
        EXPECT_EQ(record, recordNumberForPosition(p)) << "position " << p;
    }
    // Positions run from 0 to 497. A refused one leaves the selection where the loop ended.
    EXPECT_THROW(file.editor().lstPKMN_Click(498), std::out_of_range);
    EXPECT_THROW(file.editor().lstPKMN_Click(-1), std::out_of_range);
    EXPECT_EQ(file.editor().CurrentIndex(), 497);
}

TEST(Load, EffortValueWord)
{
    struct Case
    {
        int low;
        int high;
        std::vector<std::string> shown;
    };
    // Bytes 10 and 11 form one word, low byte first, with two bits for each value from the lowest
    // up. 0xE4 is 11 10 01 00 in binary and gives 0, 1, 2, 3. The low half of 0xFB is 10 11 and
    // gives 3, then 2, while its upper four bits are ignored.
    const std::vector<Case> cases = {
        {0x00, 0x01, {"0", "0", "0", "0", "1", "0"}},
        {0x0F, 0x00, {"3", "3", "0", "0", "0", "0"}},
        {0x00, 0x0C, {"0", "0", "0", "0", "0", "3"}},
        {0x00, 0xF0, {"0", "0", "0", "0", "0", "0"}}, // bits 12-15 are not shown
        {0xE4, 0xFB, {"0", "1", "2", "3", "3", "2"}},
    };
    for (const Case& c : cases) {
        EditorFile file({{1, withBytes({{10, c.low}, {11, c.high}})}});
        const EditorState& s = file.load(0).state();
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(s.txtEVs[i].Text, c.shown[i]) << std::hex << c.low << " " << c.high;
        }
    }
}

TEST(Load, GenderRatio)
{
    struct Case
    {
        int stored;
        const char* female;
        const char* male;
    };
    // The female share is the stored value over 254, to two decimals without trailing zeros: 31 /
    // 254 is 12.20%, shown as 12.2%, and the male share is the rest of 100. Dividing by 254 lets
    // the highest ratio reach exactly 100%.
    const std::vector<Case> cases = {{0, "F\r\n0%", "M\r\n100%"},
                                     {1, "F\r\n0.39%", "M\r\n99.61%"},
                                     {31, "F\r\n12.2%", "M\r\n87.8%"},
                                     {127, "F\r\n50%", "M\r\n50%"},
                                     {254, "F\r\n100%", "M\r\n0%"}};
    for (const Case& c : cases) {
        EditorFile file({{1, withBytes({{16, c.stored}})}});
        const EditorState& s = file.load(0).state();
        EXPECT_EQ(s.hsGenRat.Value, c.stored);
        EXPECT_TRUE(s.hsGenRat.Enabled);
        EXPECT_TRUE(s.hsGenRat.Visible);
        EXPECT_FALSE(s.lblGenRatio[0].Visible);
        EXPECT_EQ(s.lblGenRatio[1].Caption, c.female);
        EXPECT_EQ(s.lblGenRatio[2].Caption, c.male);
    }
}

TEST(Load, GenderlessHidesTheSliderAndKeepsItsPosition)
{
    // The species with a gender is loaded first so that the slider has a position, 31, which the
    // genderless one must leave as it is.
    EditorFile file({{1, withBytes({{16, 31}})}, {2, withBytes({{16, 255}})}});
    file.load(0);
    const EditorState& s = file.load(1).state();
    EXPECT_FALSE(s.hsGenRat.Enabled);
    EXPECT_FALSE(s.hsGenRat.Visible);
    EXPECT_EQ(s.hsGenRat.Value, 31);
    EXPECT_EQ(s.lblGenRatio[1].Caption, "");
    EXPECT_EQ(s.lblGenRatio[2].Caption, "");
    EXPECT_TRUE(s.lblGenRatio[0].Visible);
    EXPECT_EQ(s.lblGenRatio[0].Caption, "NO GENDER\r\nNOT ALLOWED TO EDIT");

    file.load(0); // a species with gender shows the slider again
    EXPECT_TRUE(s.hsGenRat.Visible);
    EXPECT_FALSE(s.lblGenRatio[0].Visible);
}

TEST(Load, ListsShowStoredValuesOrNoSelection)
{
    struct Case
    {
        int offset;
        int stored;
        ListBoxId list;
        int shown;
    };
    // The rows sit at the edges of each list: the last entry is selected and the next value gives
    // -1. Egg groups are stored from 1, so 15 selects index 14 and 0 selects nothing. For the
    // colour the top bit is dropped first: 138 becomes 10, the last entry, while 139 becomes 11
    // and 255 becomes 127, both outside the list.
    const std::vector<Case> cases = {
        {6, 17, {ListKind::cboTYPE, 0}, 17},  {6, 18, {ListKind::cboTYPE, 0}, -1},
        {7, 9, {ListKind::cboTYPE, 1}, 9},    {19, 5, {ListKind::cboExpMax}, 5},
        {19, 6, {ListKind::cboExpMax}, -1},   {20, 0, {ListKind::cboEGG, 0}, -1},
        {20, 15, {ListKind::cboEGG, 0}, 14},  {21, 16, {ListKind::cboEGG, 1}, -1},
        {22, 123, {ListKind::cboAB, 0}, 123}, {23, 124, {ListKind::cboAB, 1}, -1},
        {25, 9, {ListKind::cboColor}, 9},     {25, 10, {ListKind::cboColor}, 10},
        {25, 11, {ListKind::cboColor}, -1},   {25, 127, {ListKind::cboColor}, -1},
        {25, 128, {ListKind::cboColor}, 0},   {25, 129, {ListKind::cboColor}, 1},
        {25, 138, {ListKind::cboColor}, 10},  {25, 139, {ListKind::cboColor}, -1},
        {25, 255, {ListKind::cboColor}, -1},
    };
    for (const Case& c : cases) {
        EditorFile file({{1, withBytes({{c.offset, c.stored}})}});
        EXPECT_EQ(file.load(0).comboBox(c.list).ListIndex, c.shown)
            << "byte " << c.offset << " = " << c.stored;
    }
    struct ItemCase
    {
        int low;
        int high;
        int shown;
    };
    // The held item takes two bytes, low byte first: 0xD0 and 0x01 make 0x01D0 = 464, the last
    // item in the list, and 465 is already outside it.
    for (const ItemCase c : {ItemCase{0xD0, 0x01, 464}, ItemCase{0xD1, 0x01, -1},
                             ItemCase{0xFF, 0xFF, -1}, ItemCase{221, 0, 221}}) {
        EditorFile file({{1, withBytes({{14, c.low}, {15, c.high}})}});
        EXPECT_EQ(file.load(0).state().cboITEM[1].ListIndex, c.shown);
    }
}

TEST(Load, HatchStepsAndTmHmBytes)
{
    struct Case
    {
        int hatch;
        const char* shown;
        int byte39;
        std::vector<int> flags; // from byte 39
    };
    // The hatch byte counts units of 256 steps, so 20 shows 5120. Byte 39 is the twelfth flag byte
    // after byte 28, so its bits 0 to 7 are flags 88 to 95, and 0x1F sets the first five.
    const std::vector<Case> cases = {
        {255, "65280", 0x1F, {88, 89, 90, 91, 92}}, // TM89-TM92 and HM01
        {0, "0", 0xF0, {92, 93, 94, 95}},           // HM01-HM04
        {20, "5120", 0x00, {}},
    };
    for (const Case& c : cases) {
        EditorFile file({{1, withBytes({{17, c.hatch}, {39, c.byte39}})}});
        const SpeciesEditor& editor = file.load(0);
        EXPECT_EQ(editor.state().txtHatch.Text, c.shown);
        EXPECT_EQ(checkedFlags(editor), c.flags);
    }
    // Byte 28 bits 0 and 7, byte 40 bits 0-3 and 4-7 (not shown).
    EditorFile file({{1, withBytes({{28, 0x81}, {40, 0xFF}})}});
    EXPECT_EQ(checkedFlags(file.load(0)), (std::vector<int>{0, 7, 96, 97, 98, 99}));
}

TEST(Load, ReplacesEveryValueOfThePreviousSpecies)
{
    // Nearly every byte is set, so that a control the second load missed would still show
    // something. The gender byte is 100 because 255 would hide the slider, and the colour is 5
    // because 255 would select nothing.
    RecordBytes full{};
    full.fill(0xFF);
    full[16] = 100;
    full[25] = 5;
    EditorFile file({{1, full}, {2, test::zeroRecord()}});
    file.load(0);
    // An emptied box has to be filled again by the next load, just like one holding a number.
    file.editor().Change({TextKind::txtCR}, "");
    const SpeciesEditor& editor = file.load(1);
    const EditorState& s = editor.state();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s.txtBASE[i].Text, "0");
        EXPECT_EQ(s.txtEVs[i].Text, "0");
    }
    EXPECT_EQ(s.txtCR.Text, "0");
    EXPECT_EQ(s.cboTYPE[0].ListIndex, 0);
    // Egg groups are stored from 1, so a zero byte selects nothing, unlike the types and the
    // colour, whose entry 0 is a real choice.
    EXPECT_EQ(s.cboEGG[0].ListIndex, -1);
    EXPECT_EQ(s.cboColor.ListIndex, 0);
    EXPECT_EQ(s.hsGenRat.Value, 0);
    EXPECT_TRUE(checkedFlags(editor).empty());
}

TEST(Load, RecordPastTheEndReadsAsZeros)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    // Arceus is record 493, at 4060 + 44 * 493 = 25752. The record loses everything from byte 10
    // on, so the growth rate, egg groups, abilities and flags lie past the end.
    std::filesystem::resize_file(file.file(), 25752 + 10); // Arceus cut after 10 bytes
    const EditorState& s = file.load(497).state();
    EXPECT_EQ(s.txtBASE[0].Text, "0");
    EXPECT_EQ(s.cboTYPE[1].ListIndex, 0);
    EXPECT_EQ(s.cboExpMax.ListIndex, 0);
    EXPECT_EQ(s.cboEGG[1].ListIndex, -1);
    EXPECT_EQ(s.cboAB[0].ListIndex, 0);
    EXPECT_EQ(s.cboColor.ListIndex, 0);
    EXPECT_EQ(s.lblGenRatio[1].Caption, "F\r\n0%");
    EXPECT_EQ(s.lblGenRatio[2].Caption, "M\r\n100%");
    EXPECT_TRUE(checkedFlags(file.editor()).empty());
}

TEST(Load, ReadErrorReachesTheCallerAndBlocksTheSave)
{
    EditorFile file({{1, test::bulbasaurRecord()}});
    // A good load comes first, so that the old values checked below exist when the next one fails.
    file.load(0);
    file.editor().setNarcPath((file.file().parent_path() / "missing.narc").string());
    try {
        file.editor().lstPKMN_Click(1);
        FAIL() << "the load of a missing file succeeded";
    } catch (const FileAccessError& error) {
        EXPECT_NE(error.path().find("missing.narc"), std::string::npos);
        // Record 2 begins at 4060 + 44 * 2 = 4148, and the reported position counts from 1.
        EXPECT_EQ(error.position(), 4148 + 1) << "stopped at the first field of Ivysaur";
        EXPECT_FALSE(error.reason().empty());
    }
    const EditorState& s = file.editor().state();
    // Index and caption have already moved to Ivysaur while the boxes still hold Bulbasaur's
    // numbers. The save must therefore be blocked, or one species' values would go into the
    // other's record.
    EXPECT_EQ(s.CurrentIndex, 1);
    EXPECT_EQ(s.Caption, "Morvane - Ivysaur");
    EXPECT_EQ(s.txtBASE[0].Text, "45") << "fields not read keep their old values";
    EXPECT_FALSE(s.mnuSave.Enabled);
    EXPECT_THROW(file.editor().mnuSave_Click(), std::logic_error);
    // Neither the failed load nor the refused save may create the file.
    EXPECT_FALSE(std::filesystem::exists(file.file().parent_path() / "missing.narc"));
}

} // namespace
} // namespace morvane
