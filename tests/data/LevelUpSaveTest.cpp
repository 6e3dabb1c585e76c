// Saving level-up lists: in place when they fit, the archive rebuilt and the file replaced when
// one grows; inside images (with free space, trimmed) and as a lone archive.
#include "LevelUpSave.h"

#include "CompanionChoice.h"
#include "DataFile.h"
#include "EvolutionFixture.h"
#include "ExtractedTreeBuilder.h"
#include "GameImages.h"
#include "GameNames.h"
#include "HexFunctions.h"
#include "LevelUpFixture.h"
#include "LevelUpText.h"
#include "NarcFixture.h"
#include "PlainImageReader.h"
#include "RecordFile.h"
#include "TextBankBuilder.h"
#include "ValueLists.h"

#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::NdsImageBuilder;
using Lists = std::map<int, std::vector<LevelUpEntry>>;

// An image of the game on disk holding the fixture's level-up file, opened.
struct ImageCase
{
    // Declared first because path is built from it; members are initialised in this order, and the
    // directory goes last when the case is destroyed.
    test::TempDir dir;
    fs::path path = dir.path() / "game.nds";
    // Only a reference: the Game given to the constructor must outlive the case.
    const Game& game;
    std::string inImage;
    // The image as first written; saves do not touch this copy, so the tests compare the disk with
    // it afterwards.
    Bytes original;
    // The source and the file below are both handed to each save, which brings them up to date
    // when it succeeds: after a move they give the archive's new place.
    SpeciesSource source;
    LevelUpFile file;

    // With `archive`, that level-up file instead of the fixture's.
    ImageCase(const Game& g, const std::function<void(NdsImageBuilder&)>& shape = {},
              Bytes archive = {})
        : game(g), inImage(companionGamePath(g, CompanionKind::LevelUpMoves))
    {
        NdsImageBuilder image = test::gameImage(game).file(
            inImage, archive.empty() ? test::levelUpFixtureArchive(game) : std::move(archive));
        // Run after the level-up file has been added, so capacity, padding or trimming apply to
        // the image with that file inside.
        if (shape) {
            shape(image);
        }
        original = image.bytes();
        test::writeBytes(path, original);
        source = *resolveSource(path.string()).source;
        open();
    }
    // Reads the level-up file as the program does: the companion the source located.
    void open()
    {
        // ASSERT_TRUE returns from the function it stands in, so it needs a void function and
        // could not be used in the constructor. A failure therefore leaves open but not the test,
        // and file keeps its earlier value.
        Checked<LevelUpFile> read = readLevelUpFile(source);
        ASSERT_TRUE(read) << read.reason();
        file = std::move(read).take();
        EXPECT_EQ(file.pathInImage, inImage);
    }
    Bytes onDisk() const { return test::readAll(path); }
};

// Applies the edit to the list as `file` holds it now and returns the result; nothing is saved and
// `file` stays as it is. The new entry is placed by its level, so 8 goes behind 7 and before 13.
std::vector<LevelUpEntry> withAdded(const LevelUpFile& file, int record, const char* text)
{
    const auto edit = parseLevelUpEdit("+=", text, ValueLists::moves());
    EXPECT_TRUE(edit) << edit.reason();
    const auto after = applyLevelUpEdit(file.list(record).entries, *edit, ValueLists::moves());
    EXPECT_TRUE(after) << after.reason();
    return *after;
}

// The image read by the independent reader: valid, every file but the level-up one as before,
// the level-up one holding `members`.
void expectImage(const Bytes& image, const ImageCase& c, const std::vector<Bytes>& members)
{
    // Read from the bytes kept at the start, so files lost or altered by any save since then show.
    const test::PlainImage before = test::readPlainImage(c.original);
    const test::PlainImage after = test::readPlainImage(image);
    ASSERT_EQ(after.fault, "");
    EXPECT_TRUE(after.crcValid);
    EXPECT_LE(after.usedSize, image.size());
    // With equal counts and each old path looked up by at, which throws on a missing one, no file
    // can have been added or dropped.
    ASSERT_EQ(after.files.size(), before.files.size());
    for (const auto& [path, bytes] : before.files) {
        if (path != c.inImage) {
            EXPECT_EQ(after.files.at(path), bytes) << path;
        }
    }
    EXPECT_EQ(test::archiveMembers(after.files.at(c.inImage)), members);
}

TEST(LevelUpSave, ListsAsTheyWereReadChangeNoByteInAnyGame)
{
    for (const Game& game : allGames()) {
        SCOPED_TRACE(std::string(game.name));
        ImageCase c(game);
        Lists every;
        for (int record = 0; record < c.file.memberCount(); ++record) {
            every[record] = c.file.list(record).entries;
        }
        // Each list is handed over, yet written must be 0: a member counts as written only when
        // its bytes would change.
        const LevelUpSaved saved = saveLevelUpLists(c.source, c.file, every);
        EXPECT_EQ(saved.written, 0u);
        EXPECT_FALSE(saved.moved);
        EXPECT_EQ(c.onDisk(), c.original);
    }
}

TEST(LevelUpSave, ListsThatFitAreWrittenInPlaceChangingOnlyTheirMembers)
{
    for (const Game& game : allGames()) {
        SCOPED_TRACE(std::string(game.name));
        ImageCase c(game);
        std::vector<Bytes> expected = test::levelUpMembers(game);
        // Bulbasaur loses Growl (the member keeps its 32 bytes, zeros after the marker); record
        // 2's four moves gain a fifth in the padding of its 12 bytes.
        const auto bulbasaur = applyLevelUpEdit(
            c.file.list(1).entries, *parseLevelUpEdit("-=", "Growl", ValueLists::moves()),
            ValueLists::moves());
        ASSERT_TRUE(bulbasaur);
        const Lists lists = {{1, *bulbasaur}, {2, withAdded(c.file, 2, "50 Earthquake")}};
        // Four moves and the marker take 10 bytes, five take 12: the fifth fits exactly, with no
        // zeros left.
        ASSERT_EQ(c.file.member(2).size(), 12u);
        const LevelUpSaved saved = saveLevelUpLists(c.source, c.file, lists);
        EXPECT_EQ(saved.written, 2u);
        EXPECT_FALSE(saved.moved);

        // 13 words of 2 bytes and the marker make 28, so four zeros fill up the 32. The word
        // 0x0E49 (level 7, move 73) now follows the first directly, where level 3, move 45 stood
        // between them.
        expected[1] =
            test::bytesFromHex("2102490e16124d1a4f1a241e4b26e62a4a322636843feb42924bffff00000000");
        expected[2] = levelUpMember(lists.at(2), 12);
        const Bytes now = c.onDisk();
        ASSERT_EQ(now.size(), c.original.size());
        expectImage(now, c, expected);
        // No byte outside the two members changed.
        for (std::size_t i = 0; i < now.size(); ++i) {
            const auto inMember = [&](int record) {
                const NarcMember& place = c.file.places[static_cast<std::size_t>(record)];
                // Member places count from the start of the archive, not of the image. The
                // difference is signed, since a byte in front of the archive gives a negative
                // offset that must match no member.
                const std::int64_t at = static_cast<std::int64_t>(i) - c.file.archiveStart;
                return at >= place.start && at < place.end;
            };
            if (now[i] != c.original[i]) {
                ASSERT_TRUE(inMember(1) || inMember(2)) << "byte " << i << " changed";
            }
        }
        // What the save keeps as read is what the file now holds.
        c.open();
        EXPECT_EQ(c.file.list(1).entries, lists.at(1));
        EXPECT_EQ(c.file.list(2).entries, lists.at(2));
    }
}

TEST(LevelUpSave, AListThatGrowsMovesTheFileInsideTheImage)
{
    const struct
    {
        const char* name;
        std::function<void(NdsImageBuilder&)> shape;
        // Whether the image file must become longer: with free space the new copy goes into the
        // padding, while a trimmed image has none to give.
        bool extended;
    } cases[] = {
        {"free space", [](NdsImageBuilder& b) { b.deviceCapacity(1).paddedToCapacity(); }, false},
        {"trimmed", [](NdsImageBuilder& b) { b.deviceCapacity(1).trimmed(); }, true},
    };
    for (const Game& game : allGames()) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(game.name) + ", " + k.name);
            ImageCase c(game, k.shape);
            const std::int64_t oldStart = c.file.archiveStart;
            // Record 3's member holds five moves in 12 bytes: a sixth needs 16.
            ASSERT_EQ(c.file.member(3).size(), 12u);
            // Record 1 alone would fit in place; saved together with a growing list it goes into
            // the rebuilt archive too, so written is 2.
            const Lists lists = {{3, withAdded(c.file, 3, "5 Growl")},
                                 {1, withAdded(c.file, 1, "40 Earthquake")}};
            const LevelUpSaved saved = saveLevelUpLists(c.source, c.file, lists);
            EXPECT_TRUE(saved.moved);
            EXPECT_EQ(saved.written, 2u);
            EXPECT_NE(c.file.archiveStart, oldStart);

            const Bytes now = c.onDisk();
            EXPECT_EQ(now.size() > c.original.size(), k.extended);
            std::vector<Bytes> expected = test::levelUpMembers(game);
            // A space of 0 makes levelUpMember choose the size itself: 6 moves and the marker take
            // 14 bytes and round up to 16.
            expected[1] = levelUpMember(lists.at(1), 0);
            expected[3] = levelUpMember(lists.at(3), 0);
            EXPECT_EQ(expected[1].size(), 32u); // a fifteenth move fits its 32 bytes
            EXPECT_EQ(expected[3].size(), 16u);
            expectImage(now, c, expected);
            // The old copy is still where it was, unused.
            EXPECT_TRUE(std::equal(c.original.begin() + oldStart,
                                   c.original.begin() + oldStart + 64, now.begin() + oldStart));
            // The source and the file as kept are the image as it is now: a later save works.
            c.open();
            EXPECT_EQ(c.file.list(3).entries, lists.at(3));
            // Seven moves and the marker need exactly the 16 bytes of the rebuilt member, so this
            // one stays in place.
            const Lists again = {{3, withAdded(c.file, 3, "6 Pound")}};
            EXPECT_FALSE(saveLevelUpLists(c.source, c.file, again).moved); // 14 of its 16
            // Built from c.file as the last save left it, without reading again: it already holds
            // seven moves, and an eighth needs 18 bytes, so the archive moves once more.
            const Lists more = {{3, withAdded(c.file, 3, "7 Pound")}};
            EXPECT_TRUE(saveLevelUpLists(c.source, c.file, more).moved);
            c.open();
            EXPECT_EQ(c.file.list(3).entries, more.at(3));
        }
    }
}

// The image read again after the growth keeps what had been taken into its source besides the
// file: the game's own names, and a companion of a file of its own.
TEST(LevelUpSave, AGrowthInTheImageKeepsTheNamesAndTheCompanionsBesideIt)
{
    // The qualifier is needed: the new name game is already in scope in its own initialiser and
    // hides the function.
    const Game& game = morvane::game(GameId::Diamond);
    ImageCase c(game, [&](NdsImageBuilder& b) {
        b.file(std::string(game.textPath), test::GameText(game).archive())
            .deviceCapacity(1)
            .paddedToCapacity();
    });
    const std::shared_ptr<const GameNames> names = readGameNames(c.source);
    ASSERT_NE(names, nullptr);
    // Set by hand as if the names had been loaded; the shared pointer is compared after the save,
    // so the very same object must remain, not an equal copy.
    c.source.names = names;
    const fs::path evolutions = c.dir.path() / "evo.narc";
    test::writeBytes(evolutions, test::evolutionArchive(game));
    c.source.companions.state(CompanionKind::Evolutions) = {
        companionFileAt(evolutions.string(), CompanionKind::Evolutions, "evo.narc"), {}};

    const LevelUpSaved saved =
        saveLevelUpLists(c.source, c.file, {{3, withAdded(c.file, 3, "5 Growl")}});
    ASSERT_TRUE(saved.moved);
    EXPECT_EQ(c.source.names, names);
    const CompanionFile* const kept = c.source.companions.find(CompanionKind::Evolutions);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->path, evolutions.string());
    // The level-up entry is the image's, where the file lies now.
    const CompanionFile* const levelUp = c.source.companions.find(CompanionKind::LevelUpMoves);
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(levelUp->archiveStart, c.file.archiveStart);
    EXPECT_EQ(levelUp->archiveLength, static_cast<std::int64_t>(c.file.archive.size()));
}

TEST(LevelUpSave, AListThatGrowsInALoneArchiveRewritesIt)
{
    const Game& game = morvane::game(GameId::Platinum);
    test::TempDir dir;
    const fs::path path = dir.path() / "wotbl.narc";
    const Bytes original = test::levelUpFixtureArchive(game);
    test::writeBytes(path, original);
    SpeciesSource source = standardArchiveSource(path.string(), {GameId::Platinum});
    source.file = fileIdentity(path.string());
    // The archive is the whole file here, so it starts at 0; the member count comes from the game.
    Checked<LevelUpFile> read = levelUpFile("", 0, original, game.memberCount);
    ASSERT_TRUE(read) << read.reason();
    LevelUpFile file = std::move(read).take();

    const Lists lists = {{7, withAdded(file, 7, "8 Earthquake")}};
    const LevelUpSaved saved = saveLevelUpLists(source, file, lists);
    // moved is also true for a file of its own, where the archive is rebuilt and the file
    // rewritten: record 7 goes from five moves to six, 14 bytes with the marker.
    EXPECT_TRUE(saved.moved);
    std::vector<Bytes> expected = test::levelUpMembers(game);
    expected[7] = levelUpMember(lists.at(7), 0);
    EXPECT_EQ(test::archiveMembers(test::readAll(path)), expected);
    EXPECT_EQ(test::readAll(path), file.archive);
    // Inserted after level 7, before 13; nothing reordered.
    EXPECT_EQ(formatLevelUp(file.list(7).entries, ValueLists::moves()),
              "1 Tackle, 5 Tail Whip, 9 Water Gun, 7 Bubble, 8 Earthquake, 13 Bite");
}

TEST(LevelUpSave, AnotherProgramsChangeOrTooLongAListWritesNothing)
{
    ImageCase c(game(GameId::Diamond));
    const Lists lists = {{1, withAdded(c.file, 1, "40 Earthquake")}};
    LevelUpFile stale = c.file;
    // Flipping all bits is sure to change the byte, and record 5 is in neither edit below. The
    // save must therefore compare more of the archive with the disk than the members it writes.
    stale.archive[static_cast<std::size_t>(stale.places[5].start)] ^= 0xFF;
    const Lists inPlace = {{2, withAdded(c.file, 2, "50 Earthquake")}};
    EXPECT_THROW(saveLevelUpLists(c.source, stale, inPlace), FileAccessError);
    EXPECT_THROW(saveLevelUpLists(c.source, stale, lists), FileAccessError);
    EXPECT_EQ(c.onDisk(), c.original);

    std::vector<LevelUpEntry> tooMany = c.file.list(test::kFullRecord).entries;
    // The 21st move: a list that was within the limit when read may not go past 20, and the
    // refusal is an argument error, not a file error.
    tooMany.push_back({100, 89});
    EXPECT_THROW(saveLevelUpLists(c.source, c.file, {{test::kFullRecord, tooMany}}),
                 std::invalid_argument);
    // Records run from 0 to memberCount - 1, so this one is just past the end.
    EXPECT_THROW(saveLevelUpLists(c.source, c.file, {{c.game.memberCount, {}}}),
                 std::invalid_argument);
    EXPECT_EQ(c.onDisk(), c.original);
}

TEST(LevelUpSave, AListReadWithMoreThanTwentyMayBeShortened)
{
    // Record 6's 20 moves, and two more, as another tool may have written them.
    std::vector<Bytes> members = test::levelUpMembers(game(GameId::Diamond));
    std::vector<LevelUpEntry> over = test::levelUpEntries(game(GameId::Diamond), 6);
    over.push_back({99, 89});
    over.push_back({100, 89});
    members[6] = levelUpMember(over, 0);
    ImageCase c(game(GameId::Diamond), {}, test::levelUpFixtureArchive(members));
    ASSERT_EQ(c.file.list(6).entries, over);
    // From 22 to 21 moves: still above 20, yet accepted, because the list gets shorter. 23 is
    // refused, so a list already over the limit may not grow.
    std::vector<LevelUpEntry> shorter = over;
    shorter.pop_back();
    std::vector<LevelUpEntry> longer = over;
    longer.push_back({100, 1});
    EXPECT_THROW(saveLevelUpLists(c.source, c.file, {{6, longer}}), std::invalid_argument);
    EXPECT_EQ(c.onDisk(), c.original);
    const LevelUpSaved saved = saveLevelUpLists(c.source, c.file, {{6, shorter}});
    EXPECT_EQ(saved.written, 1u);
    c.open();
    EXPECT_EQ(c.file.list(6).entries, shorter);
}

TEST(LevelUpSave, AWriteThatFailsPutsBackWhatWasWritten)
{
    using detail::FaultPlan;
    // nth picks the write that fails and keep the number of its bytes that still reach the file.
    // With {2, 5} the first write is complete and the second is cut after 5 bytes, so the restore
    // has two places to put right.
    const struct
    {
        int nth;
        std::size_t keep;
    } cases[] = {{1, 0}, {1, 3}, {2, 0}, {2, 5}};
    for (const auto& f : cases) {
        SCOPED_TRACE("write " + std::to_string(f.nth) + ", " + std::to_string(f.keep) + " bytes");
        ImageCase c(game(GameId::Diamond));
        const Lists lists = {{1, withAdded(c.file, 1, "40 Earthquake")},
                             {2, withAdded(c.file, 2, "50 Earthquake")}};
        const LevelUpFile before = c.file;
        detail::setFaultPlan(FaultPlan{FaultPlan::Access::Write, f.nth, f.keep});
        try {
            saveLevelUpLists(c.source, c.file, lists);
            ADD_FAILURE() << "the save did not fail";
        } catch (const FileAccessError& error) {
            EXPECT_NE(error.reason().find("nothing was saved"), std::string::npos)
                << error.reason();
        }
        // Cleared before the checks, as the plan stays set until replaced and would reach into
        // later saves. ADD_FAILURE above does not leave the test, so this line is reached in that
        // case too.
        detail::setFaultPlan(std::nullopt);
        EXPECT_EQ(c.onDisk(), c.original);
        EXPECT_EQ(c.file.archive, before.archive);
    }
}

} // namespace
} // namespace morvane

namespace morvane {
namespace {

// A lone species file in an extracted tree, with the fixture's level-up file beside it at the
// game's path, opened as the program opens it.
struct TreeCase
{
    test::TempDir dir;
    const Game& game;
    fs::path species;
    fs::path levelUp;
    Bytes speciesBefore;
    Bytes original; // the level-up file's
    SpeciesSource source;
    LevelUpFile file;

    explicit TreeCase(const Game& g)
        : game(g), species(dir.path() / g.speciesPath), levelUp(dir.path() / g.levelUpPath)
    {
        // The tree comes first and the level-up file is then written at its place in it; both must
        // exist before resolveSource looks for a companion beside the species file.
        test::writeExtractedTree(game, dir.path());
        original = test::levelUpFixtureArchive(game);
        test::writeBytes(levelUp, original);
        speciesBefore = test::readAll(species);
        // Only the species file is named; the level-up file has to be found from it, which open
        // confirms by comparing the path.
        source = *resolveSource(species.string()).source;
        open();
    }
    void open()
    {
        Checked<LevelUpFile> read = readLevelUpFile(source);
        ASSERT_TRUE(read) << read.reason();
        file = std::move(read).take();
        ASSERT_EQ(file.path, levelUp.string());
        EXPECT_EQ(file.pathInImage, "");
    }
    // The lists the file holds now, read again from the disk through the companion entry the
    // save left in the source.
    std::vector<Bytes> membersNow()
    {
        // Replaces c.file by what the disk holds, so edits built after this call start from the
        // fresh read.
        open();
        EXPECT_EQ(test::readAll(levelUp), file.archive);
        return test::archiveMembers(file.archive);
    }
};

TEST(LevelUpSave, ALevelUpFileBesideTheSpeciesFileIsWrittenInPlace)
{
    // The braces make a list of Game copies that lives until the loop ends, so the reference each
    // TreeCase keeps stays valid for its whole turn.
    for (const Game& game : {morvane::game(GameId::Diamond), morvane::game(GameId::HeartGold)}) {
        SCOPED_TRACE(std::string(game.name));
        TreeCase c(game);
        const Lists lists = {{2, withAdded(c.file, 2, "50 Earthquake")}};
        const LevelUpSaved saved = saveLevelUpLists(c.source, c.file, lists);
        EXPECT_EQ(saved.written, 1u);
        EXPECT_FALSE(saved.moved);
        std::vector<Bytes> expected = test::levelUpMembers(game);
        expected[2] = levelUpMember(lists.at(2), 12);
        const Bytes now = test::readAll(c.levelUp);
        ASSERT_EQ(now.size(), c.original.size());
        // The archive is the whole file, so places are file offsets as they stand, with no start
        // to subtract as in an image.
        const NarcMember& place = c.file.places[2];
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] != c.original[i]) {
                const auto at = static_cast<std::int64_t>(i);
                ASSERT_TRUE(at >= place.start && at < place.end) << "byte " << i << " changed";
            }
        }
        EXPECT_EQ(c.membersNow(), expected);
        EXPECT_EQ(test::readAll(c.species), c.speciesBefore);

        // The companion entry still describes the file: a second save is taken.
        const Lists again = {{1, withAdded(c.file, 1, "40 Earthquake")}};
        EXPECT_EQ(saveLevelUpLists(c.source, c.file, again).written, 1u);
        expected[1] = levelUpMember(again.at(1), 32);
        EXPECT_EQ(c.membersNow(), expected);
    }
}

TEST(LevelUpSave, AGrowingListReplacesTheFileBesideTheSpeciesFileAndSavesAfterIt)
{
    TreeCase c(game(GameId::Platinum));
    const Lists lists = {{7, withAdded(c.file, 7, "8 Earthquake")}};
    const LevelUpSaved saved = saveLevelUpLists(c.source, c.file, lists);
    EXPECT_TRUE(saved.moved);
    EXPECT_EQ(saved.written, 1u);
    std::vector<Bytes> expected = test::levelUpMembers(c.game);
    expected[7] = levelUpMember(lists.at(7), 0);
    EXPECT_EQ(test::archiveMembers(test::readAll(c.levelUp)), expected);
    EXPECT_EQ(test::readAll(c.levelUp), c.file.archive);
    // The file is replaced under its old name, so the path stays while length and identity in the
    // source's entry must follow the new file.
    EXPECT_EQ(c.file.path, c.levelUp.string());
    EXPECT_EQ(test::readAll(c.species), c.speciesBefore);
    // The source's entry is the file as it is now.
    const CompanionFile& entry = *c.source.companions.find(CompanionKind::LevelUpMoves);
    EXPECT_EQ(entry.archiveLength, static_cast<std::int64_t>(c.file.archive.size()));
    ASSERT_TRUE(entry.file.has_value());
    EXPECT_TRUE(entry.file->sameFileAndSize(fileIdentity(c.levelUp.string())));

    // A save after the growth, with the file kept from it: in place, then growing again.
    const Lists inPlace = {{2, withAdded(c.file, 2, "50 Earthquake")}};
    // c.file comes straight from the growing save, not from open, so its places and bytes must
    // already be those of the new archive.
    EXPECT_FALSE(saveLevelUpLists(c.source, c.file, inPlace).moved);
    expected[2] = levelUpMember(inPlace.at(2), 12);
    // Three more moves (Surf) need more than any padding the rebuilt member may have.
    std::vector<LevelUpEntry> more = c.file.list(7).entries;
    // Six moves become nine, 20 bytes with the marker. The new levels differ and lie above 13, the
    // last one, so the list stays in order without repeats.
    for (const int level : {20, 21, 22}) {
        more.push_back({level, 57});
    }
    const Lists grows = {{7, more}};
    EXPECT_TRUE(saveLevelUpLists(c.source, c.file, grows).moved);
    expected[7] = levelUpMember(grows.at(7), 0);
    EXPECT_EQ(c.membersNow(), expected);
    EXPECT_EQ(test::readAll(c.species), c.speciesBefore);
}

TEST(LevelUpSave, FailuresBesideTheSpeciesFileLeaveItAsItWas)
{
    using detail::FaultPlan;
    const struct
    {
        const char* what;
        // Picks the edit: a growing list takes the path through a new file and a rename, the
        // others are written into the old file.
        bool grows;
        FaultPlan fault;
    } cases[] = {
        {"in place, first write", false, {FaultPlan::Access::Write, 1, 0}},
        {"in place, second write cut short", false, {FaultPlan::Access::Write, 2, 5}},
        {"in place, sync", false, {FaultPlan::Access::Sync, 1, 0}},
        {"growth, writing the new file", true, {FaultPlan::Access::Write, 1, 0}},
        {"growth, syncing the new file", true, {FaultPlan::Access::Sync, 1, 0}},
        {"growth, the rename", true, {FaultPlan::Access::Rename, 1, 0}},
    };
    for (const auto& f : cases) {
        SCOPED_TRACE(f.what);
        TreeCase c(game(GameId::Diamond));
        const Lists lists = f.grows ? Lists{{7, withAdded(c.file, 7, "8 Earthquake")}}
                                    : Lists{{1, withAdded(c.file, 1, "40 Earthquake")},
                                            {2, withAdded(c.file, 2, "50 Earthquake")}};
        const LevelUpFile before = c.file;
        // A copy rather than a reference into the source, or the later comparison would hold the
        // entry against itself.
        const CompanionFile entry = *c.source.companions.find(CompanionKind::LevelUpMoves);
        detail::setFaultPlan(f.fault);
        // Noted in a variable and asserted after the plan is cleared, since a failing ASSERT
        // before that would leave the fault set for the tests that follow.
        bool failed = false;
        std::string reason;
        try {
            saveLevelUpLists(c.source, c.file, lists);
        } catch (const FileAccessError& error) {
            failed = true;
            reason = error.reason();
            EXPECT_EQ(error.path(), c.levelUp.string()) << error.what();
        }
        detail::setFaultPlan(std::nullopt);
        // At the sync the writes are already complete, so unlike the other faults this one is not
        // undone, and the checks for an unchanged file below must be skipped.
        if (!f.grows && f.fault.access == FaultPlan::Access::Sync) {
            // The lists were written; the failure says they may not be on the disk.
            EXPECT_TRUE(failed);
            EXPECT_NE(reason.find("could not be synced"), std::string::npos) << reason;
            continue;
        }
        ASSERT_TRUE(failed) << "the save did not fail";
        EXPECT_EQ(test::readAll(c.levelUp), c.original);
        EXPECT_EQ(test::readAll(c.species), c.speciesBefore);
        // The kept file and the source's entry must be as before the failure too, since the
        // repeated save below uses both.
        EXPECT_EQ(c.file.archive, before.archive);
        EXPECT_EQ(c.source.companions.find(CompanionKind::LevelUpMoves)->archiveLength,
                  entry.archiveLength);
        // Nothing was left half done: the same save is taken once the disk works again.
        EXPECT_EQ(saveLevelUpLists(c.source, c.file, lists).written, lists.size());
    }
}

TEST(LevelUpSave, AFileOtherThanTheLocatedCompanionIsRefused)
{
    TreeCase c(game(GameId::Diamond));
    const fs::path copy = c.dir.path() / "copy.narc";
    test::writeBytes(copy, c.original);
    // Same bytes and places, another path: only the path can be the reason for the refusal, and
    // neither file may be written.
    LevelUpFile other = c.file;
    other.path = copy.string();
    EXPECT_THROW(saveLevelUpLists(c.source, other, {{2, withAdded(c.file, 2, "50 Earthquake")}}),
                 FileAccessError);
    EXPECT_EQ(test::readAll(copy), c.original);
    EXPECT_EQ(test::readAll(c.levelUp), c.original);
}

} // namespace
} // namespace morvane
