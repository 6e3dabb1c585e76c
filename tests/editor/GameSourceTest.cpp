// The editor on each game's data: the records' places from the source (a cartridge image or a
// lone species file), the species list, items and machine moves of the source's game.
#include "EditorTestSupport.h"
#include "GameImages.h"
#include "HexFunctions.h"
#include "NarcArchive.h"
#include "SpeciesEditor.h"

#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Every record varied; a few hold items by a word the game's list may or may not have.
std::vector<RecordBytes> gameRecords(const Game& g)
{
    std::vector<RecordBytes> records;
    // One record is made for each archive member, so the index in the vector is the record number.
    for (int r = 0; r < g.memberCount; ++r) {
        RecordBytes bytes = test::variedRecord(r, 11);
        if (r % 3 == 0) {
            // The item is a two-byte word with the low byte first. Record 75 gets 525, which is
            // 0x20D, stored as 0x0D and 0x02. The other records keep random words, which are
            // mostly far above any item list.
            const int item = (r * 7) % 540; // 0-539: past every game's last item too
            bytes[12] = static_cast<std::uint8_t>(item & 0xFF);
            bytes[13] = static_cast<std::uint8_t>(item >> 8);
        }
        records.push_back(bytes);
    }
    return records;
}

// The same records can lie at different places in a file: inside a whole cartridge image, or in an
// archive that is the file itself.
enum class Kind
{
    Image,
    LoneFile
};

// The game's records written as its cartridge image or as a lone species file, and the
// source the editor is given (a lone 508-member file taken as the game, as the user chooses).
struct GameFile
{
    GameFile(const Game& g, Kind kind) : records(gameRecords(g))
    {
        const std::vector<std::uint8_t> archive = buildNarc(records);
        if (kind == Kind::Image) {
            path = dir.path() / "game.nds";
            test::gameImage(g, archive).write(path);
        } else {
            path = dir.path() / "personal.narc";
            test::writeBytes(path, archive);
        }
        // The game is passed along because a lone archive does not always tell which game it
        // belongs to. An image can be resolved without it, as a later test does.
        const SourceResolution found = resolveSource(path.string(), g.id);
        // The source may be read only after this check. Throwing from the constructor makes
        // GoogleTest report the failed setup with its reason instead of running the test on an
        // empty source.
        if (found.status != SourceResolution::Status::Opened) {
            throw std::runtime_error(found.reason);
        }
        source = *found.source;
    }

    test::TempDir dir;
    fs::path path;
    std::vector<RecordBytes> records;
    SpeciesSource source;
};

// Each test of this fixture runs ten times, for five games in two kinds of file. The parameter is
// a tuple of the game's id and the kind.
class EachGame : public testing::TestWithParam<std::tuple<GameId, Kind>>
{
protected:
    const Game& g = game(std::get<0>(GetParam()));
    Kind kind = std::get<1>(GetParam());
};

TEST_P(EachGame, LoadsEveryEntryFromItsRecordAndANoEditSaveChangesNoByte)
{
    GameFile f(g, kind);
    const std::vector<std::uint8_t> before = test::readAll(f.path);
    SpeciesEditor editor;
    editor.setSource(f.source);
    // The addresses are compared, so the editor must refer to the same shared game object that
    // game() returns and not to a copy.
    ASSERT_EQ(&editor.game(), &g);
    ASSERT_EQ(editor.speciesList().size(), g.species.size());
    for (std::size_t p = 0; p < g.species.size(); ++p) {
        editor.lstPKMN_Click(static_cast<int>(p));
        // The list position is not the record number: position 0 shows record 1, and forms have
        // records of their own. The expected bytes are therefore looked up through the entry's
        // record.
        const RecordBytes& expected = f.records[static_cast<std::size_t>(g.species[p].record)];
        ASSERT_EQ(editor.reference().bytes, expected) << g.species[p].name;
        ASSERT_EQ(editor.state().txtBASE[0].Text, std::to_string(expected[0]));
        // Saving without an edit must also keep bytes that the controls cannot show, such as an
        // item word past the end of the game's list. All saves go to the same file, and the
        // comparison after the loop covers every byte of it.
        editor.mnuSave_Click();
    }
    EXPECT_EQ(test::readAll(f.path), before);
}

TEST_P(EachGame, ASaveWritesOnlyTheRecordAtTheSourcesPlace)
{
    GameFile f(g, kind);
    const std::vector<std::uint8_t> before = test::readAll(f.path);
    SpeciesEditor editor;
    editor.setSource(f.source);
    const int last = static_cast<int>(g.species.size()) - 1; // Arceus
    editor.lstPKMN_Click(last);
    editor.enterText({TextKind::txtBASE, 0}, "7");
    editor.mnuSave_Click();
    const std::vector<std::uint8_t> after = test::readAll(f.path);
    ASSERT_EQ(after.size(), before.size());
    // recordPosition() gives the record's offset in the whole file, be it image or archive. The
    // first base stat is byte 0 of a record, so this offset is the only one that may change.
    const auto at = static_cast<std::size_t>(
        f.source.recordPosition(g.species[static_cast<std::size_t>(last)].record));
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i == at) {
            EXPECT_EQ(after[i], 7);
        } else {
            // An ASSERT stops at the first wrong byte, where an EXPECT could print a message for
            // every byte of an image.
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, EachGame,
                         testing::Combine(testing::Values(GameId::Diamond, GameId::Pearl,
                                                          GameId::Platinum, GameId::HeartGold,
                                                          GameId::SoulSilver),
                                          testing::Values(Kind::Image, Kind::LoneFile)),
                         [](const testing::TestParamInfo<EachGame::ParamType>& info) {
                             // GoogleTest needs a unique name of letters, digits and underscores
                             // for each combination, so the game's option word is joined with the
                             // kind.
                             return std::string(game(std::get<0>(info.param)).option) +
                                    (std::get<1>(info.param) == Kind::Image ? "Image" : "LoneFile");
                         });

TEST(GameLists, TheFormsOfTheLaterGamesEditTheirOwnRecords)
{
    GameFile f(game(GameId::Platinum), Kind::Image);
    SpeciesEditor editor;
    editor.setSource(f.source);
    const struct
    {
        const char* name;
        int record;
    } forms[] = {{"Giratina (Origin)", 501}, {"Shaymin (Sky)", 502}, {"Rotom (Mow)", 507}};
    // The names are turned into list positions first, because a form's position differs from its
    // record number. Each record has different bytes, so a wrong lookup shows up in the
    // comparison.
    for (const auto& form : forms) {
        const auto position = findSpeciesEntry(editor.game(), form.name);
        ASSERT_TRUE(position) << form.name;
        editor.lstPKMN_Click(*position);
        EXPECT_EQ(editor.reference().bytes, f.records[static_cast<std::size_t>(form.record)]);
        EXPECT_EQ(editor.state().Caption, std::string("Morvane - ") + form.name);
    }
    // Record 505 exists in this game, but 505 is not a position in its list, so a record number
    // used as a position is refused here.
    EXPECT_THROW(editor.lstPKMN_Click(505), std::out_of_range);
}

TEST(GameLists, HeldItemsAndHm05FollowTheGame)
{
    // 466 is 0x1D2, so byte 12 gets 0xD2 and byte 13 gets 0x01.
    const RecordBytes gracidea = test::withBytes({{12, 466 & 0xFF}, {13, 466 >> 8}});
    struct Case
    {
        GameId id;
        int shown; // the list index item 466 shows
        std::size_t items;
        const char* hm05;
    };
    // Diamond's list has 465 entries, with indexes 0 to 464, so item 466 cannot be shown and the
    // box has no selection (-1). The other two lists are long enough, and there the index equals
    // the item number.
    for (const Case& c :
         {Case{GameId::Diamond, -1, 465, "Defog"}, Case{GameId::Platinum, 466, 468, "Defog"},
          Case{GameId::SoulSilver, 466, 537, "Whirlpool"}}) {
        const Game& g = game(c.id);
        test::TempDir dir;
        const fs::path file = dir.path() / "game.nds";
        std::vector<RecordBytes> records(static_cast<std::size_t>(g.memberCount));
        records[1] = gracidea;
        test::gameImage(g, buildNarc(records)).write(file);
        SpeciesEditor editor;
        // No game is passed here: the image itself must tell which one it is.
        editor.setSource(*resolveSource(file.string()).source);
        editor.lstPKMN_Click(0);
        EXPECT_EQ(editor.comboBox({ListKind::cboITEM, 0}).ListIndex, c.shown) << g.name;
        EXPECT_EQ(editor.listTexts(ListKind::cboITEM).size(), c.items) << g.name;
        // Flags count the 92 TMs first and then the HMs, so 96 is HM05.
        EXPECT_EQ(editor.machineMove(96), c.hm05) << g.name;
        // An item the game does not have is kept as it is stored.
        editor.mnuSave_Click();
        // In Diamond's case the box is at -1 when the save runs. The stored word must be written
        // back unchanged and not replaced by something made from the index.
        EXPECT_EQ(editor.reference().bytes, gracidea) << g.name;
    }
    // The static form needs no editor or file. 536 is the last index of the 537 entries checked
    // above.
    EXPECT_EQ(SpeciesEditor::listTexts(ListKind::cboITEM, game(GameId::Platinum))[112],
              "Griseous Orb");
    EXPECT_EQ(SpeciesEditor::listTexts(ListKind::cboITEM, game(GameId::HeartGold))[536],
              "Enigma Stone");
}

TEST(GameLists, ASourceWithoutItsGameIsRefusedAndAnotherFamilyUnloadsTheSpecies)
{
    test::TempDir dir;
    const fs::path lone = dir.path() / "personal.narc";
    test::writeBytes(lone, buildNarc(std::vector<RecordBytes>(508)));
    const SourceResolution found = resolveSource(lone.string());
    // The file is readable as species data, but its length alone does not settle the game, so the
    // source exists and still asks for a choice.
    ASSERT_TRUE(found.source && found.source->needsGameChoice());

    test::EditorFile dp({{1, test::bulbasaurRecord()}});
    SpeciesEditor& editor = dp.load(0);
    // setSource() must refuse before it changes anything: the loaded species and the path stay as
    // they were, and the user can go on with the old file.
    EXPECT_THROW(editor.setSource(*found.source), std::invalid_argument);
    EXPECT_EQ(editor.CurrentIndex(), 0) << "nothing changed";
    EXPECT_EQ(editor.NarcPath(), dp.file().string());

    // asGame() returns the source with its game settled, which setSource() accepts. The loaded
    // species belongs to a game of another family, so it is unloaded, and saving is off until
    // another one is picked.
    editor.setSource(*found.source->asGame(GameId::HeartGold));
    EXPECT_EQ(editor.game().id, GameId::HeartGold);
    EXPECT_EQ(editor.CurrentIndex(), -1);
    EXPECT_FALSE(editor.state().mnuSave.Enabled);
    // The disabled menu entry is not the only guard. A direct call must fail too, as there is no
    // loaded record to write.
    EXPECT_THROW(editor.mnuSave_Click(), std::logic_error);
}

} // namespace
} // namespace morvane

namespace morvane {
namespace {

// Another file put at the path after it was opened: its records may lie elsewhere, so a load
// refuses it unless it is a game's species data with its records at the same places.
TEST(OpenedFile, ALoadTakesAnotherFileAtThePathOnlyWithItsRecordsAtTheSamePlaces)
{
    const Game& diamond = game(GameId::Diamond);
    test::TempDir dir;
    const fs::path path = dir.path() / "personal.narc";
    const std::vector<std::uint8_t> archive = buildNarc(gameRecords(diamond));
    test::writeBytes(path, archive);
    const SourceResolution opened = resolveSource(path.string());
    ASSERT_EQ(opened.status, SourceResolution::Status::Opened);
    SpeciesEditor editor;
    editor.setSource(*opened.source);
    // One load succeeds first, so the refusals below happen with a species already in the editor.
    editor.lstPKMN_Click(0);

    // The new file is written beside the old one and then renamed over it, so the opened path
    // leads to another file while the editor still holds the places it found at the start.
    const auto putInPlace = [&](const std::function<void(const fs::path&)>& write) {
        const fs::path next = dir.path() / "next";
        write(next);
        fs::rename(next, path);
    };
    // The image holds the same archive, but at another offset, and the Platinum archive has
    // another length. The last case comes after the refusals on purpose: it shows that the same
    // editor loads again once the records are back at their places.
    const struct
    {
        const char* what;
        std::function<void(const fs::path&)> write;
        bool loads;
    } cases[] = {
        {"a cartridge image",
         [&](const fs::path& f) { test::gameImage(diamond, archive).write(f); }, false},
        {"an archive of another length",
         [&](const fs::path& f) {
             test::writeBytes(f, buildNarc(gameRecords(game(GameId::Platinum))));
         },
         false},
        {"the same archive put back", [&](const fs::path& f) { test::writeBytes(f, archive); },
         true},
    };
    for (const auto& c : cases) {
        putInPlace(c.write);
        const std::vector<std::uint8_t> before = test::readAll(path);
        if (c.loads) {
            EXPECT_NO_THROW(editor.lstPKMN_Click(1)) << c.what;
            EXPECT_TRUE(editor.state().mnuSave.Enabled) << c.what;
            continue;
        }
        EXPECT_THROW(editor.lstPKMN_Click(1), FileAccessError) << c.what;
        // After a refused load the earlier species must not stay savable, or its bytes would be
        // written at the old places into a file with another layout.
        EXPECT_FALSE(editor.state().mnuSave.Enabled) << c.what;
        EXPECT_THROW(editor.mnuSave_Click(), std::logic_error) << c.what;
        // The refused file is compared with its own contents from before the attempt, so neither
        // the load nor the failed save may touch it.
        EXPECT_EQ(test::readAll(path), before) << c.what;
    }
}

} // namespace
} // namespace morvane
