// The evolution records and level-up lists as records of the document: their edits are steps
// of the one history, and a save writes them with the species records, changing no other byte.
#include "DataFile.h"
#include "EvolutionFixture.h"
#include "EvolutionSource.h"
#include "ExtractedTreeBuilder.h"
#include "GameImages.h"
#include "LevelUpFixture.h"
#include "LevelUpSave.h"
#include "NarcFixture.h"
#include "PendingRecords.h"
#include "RecordLayout.h"
#include "SpeciesSource.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kBulbasaur = 1; // species record

// A Platinum image holding the fixture's evolution and level-up files, opened as a document
// that has read both.
struct Document
{
    test::TempDir dir;
    fs::path path = dir.path() / "pt.nds";
    const Game& game = morvane::game(GameId::Platinum);
    Bytes original;
    PendingRecords doc;
    std::vector<int> told;
    int bulbasaur = 0; // its list entry

    explicit Document(const std::function<void(test::NdsImageBuilder&)>& shape = {})
    {
        test::NdsImageBuilder image =
            test::gameImage(game)
                .file(std::string(game.evolutionPath), test::evolutionArchive(game))
                .file(std::string(companionGamePath(game, CompanionKind::LevelUpMoves)),
                      test::levelUpFixtureArchive(game));
        if (shape) {
            shape(image);
        }
        original = image.bytes();
        test::writeBytes(path, original);
        doc.setSource(*resolveSource(path.string()).source);
        doc.readAll();
        std::string why;
        doc.setEvolutions(*evolutionArchiveOf(doc.source(), &why));
        doc.setLevelUpLists(readLevelUpFile(doc.source()).take());
        for (std::size_t e = 0; e < game.species.size(); ++e) {
            if (game.species[e].record == kBulbasaur) {
                bulbasaur = int(e);
            }
        }
        doc.setListener(1, [this](const std::vector<int>& entries) {
            told.insert(told.end(), entries.begin(), entries.end());
        });
    }

    Bytes onDisk() const { return test::readAll(path); }
    // Where evolution record `record` lies in the image.
    std::int64_t evolutionAt(int record) const
    {
        return evolutionArchiveOf(doc.source())->offsets.at(std::size_t(record));
    }
};

EvolutionRecord levelTo(int level, int target)
{
    EvolutionRecord record;
    record.entries[0] = {4, std::uint16_t(level), std::uint16_t(target)};
    return record;
}

// The positions at which two images differ.
std::vector<std::size_t> differences(const Bytes& a, const Bytes& b)
{
    std::vector<std::size_t> at;
    for (const auto& change : test::changedBytes(a, b)) {
        at.push_back(change.first);
    }
    return at;
}

TEST(DocumentMembers, AnEditIsAStepOfTheOneHistoryAndTellsTheSpeciesEntry)
{
    Document d;
    const EvolutionRecord before = d.doc.evolutions(kBulbasaur);
    EXPECT_EQ(before, decodeEvolutions(test::recordFromHex(test::kBulbasaurEvolutions)));

    EXPECT_NE(d.doc.setEvolutions(kBulbasaur, levelTo(18, 2), "Evolutions of Bulbasaur"), 0u);
    EXPECT_TRUE(d.doc.isMemberPending(CompanionKind::Evolutions, kBulbasaur));
    EXPECT_TRUE(d.doc.anyPending());
    EXPECT_TRUE(d.doc.pendingEntries().empty()); // the species record itself is as read
    EXPECT_EQ(d.doc.entriesWithPending(), std::vector<int>{d.bulbasaur});
    EXPECT_EQ(d.told, std::vector<int>{d.bulbasaur});
    EXPECT_EQ(d.doc.history().undoText(), "Evolutions of Bulbasaur");
    // The same record again changes nothing and makes no step.
    EXPECT_EQ(d.doc.setEvolutions(kBulbasaur, levelTo(18, 2), "again"), 0u);

    ASSERT_NE(d.doc.undo(), nullptr);
    EXPECT_EQ(d.doc.evolutions(kBulbasaur), before);
    EXPECT_FALSE(d.doc.anyPending());
    ASSERT_NE(d.doc.redo(), nullptr);
    EXPECT_EQ(d.doc.evolutions(kBulbasaur), levelTo(18, 2));

    // Discarding the species discards what lies beside it, and the steps that made it.
    d.doc.discard({d.bulbasaur});
    EXPECT_FALSE(d.doc.anyPending());
    EXPECT_FALSE(d.doc.history().canUndo());
    EXPECT_FALSE(d.doc.history().canRedo());
}

TEST(DocumentMembers, ALevelUpListBackAsReadIsNotPendingAndKeepsItsBytes)
{
    Document d;
    const std::vector<LevelUpEntry> read = d.doc.levelUpList(kBulbasaur).entries;
    std::vector<LevelUpEntry> more = read;
    more.push_back({50, 89});
    d.doc.setLevelUpList(kBulbasaur, more, "Level-up moves of Bulbasaur");
    EXPECT_TRUE(d.doc.isMemberPending(CompanionKind::LevelUpMoves, kBulbasaur));
    d.doc.setLevelUpList(kBulbasaur, read, "Level-up moves of Bulbasaur");
    EXPECT_FALSE(d.doc.isMemberPending(CompanionKind::LevelUpMoves, kBulbasaur));
    EXPECT_EQ(d.doc.member(CompanionKind::LevelUpMoves, kBulbasaur),
              test::bytesFromHex(test::kBulbasaurLevelUp));

    // The 20-move limit: the full list takes no 21st.
    std::vector<LevelUpEntry> full = d.doc.levelUpList(test::kFullRecord).entries;
    ASSERT_EQ(full.size(), std::size_t(kLevelUpLimit));
    full.push_back({100, 1});
    EXPECT_THROW(d.doc.setLevelUpList(test::kFullRecord, full, "x"), std::invalid_argument);
    EXPECT_FALSE(d.doc.anyPending());
}

TEST(DocumentMembers, SaveWritesSpeciesAndEvolutionRecordsAsOneSaveAndNothingElse)
{
    Document d;
    RecordBytes species = d.doc.bytes(d.bulbasaur);
    species[0] = 99; // base HP
    d.doc.setBytes(d.bulbasaur, species, "HP of Bulbasaur");
    d.doc.setEvolutions(kBulbasaur, levelTo(18, 2), "Evolutions of Bulbasaur");

    const SaveAllResult result = d.doc.saveAll();
    EXPECT_FALSE(result.anyFailed()) << result.evolutionsFailure;
    EXPECT_EQ(result.saved, std::vector<int>{d.bulbasaur});
    EXPECT_EQ(result.savedEvolutions, std::vector<int>{kBulbasaur});
    EXPECT_FALSE(d.doc.anyPending());

    const Bytes now = d.onDisk();
    const std::size_t hp = std::size_t(d.doc.recordOffset(d.bulbasaur));
    const std::size_t evo = std::size_t(d.evolutionAt(kBulbasaur));
    // HP, and the level word of the first entry (16 → 18).
    EXPECT_EQ(differences(d.original, now), (std::vector<std::size_t>{hp, evo + 2}));
    EXPECT_EQ(evolutionArchiveOf(d.doc.source())->records[kBulbasaur], levelTo(18, 2));

    // The saved bytes are the references: the next save of another edit works.
    d.doc.setEvolutions(kBulbasaur, levelTo(20, 2), "Evolutions of Bulbasaur");
    EXPECT_FALSE(d.doc.saveAll().anyFailed());
    EXPECT_EQ(evolutionArchiveOf(d.doc.source())->records[kBulbasaur], levelTo(20, 2));
}

TEST(DocumentMembers, AnEvolutionRecordChangedByAnotherProgramStopsTheWholeSave)
{
    Document d;
    RecordBytes species = d.doc.bytes(d.bulbasaur);
    species[0] = 99;
    d.doc.setBytes(d.bulbasaur, species, "HP of Bulbasaur");
    d.doc.setEvolutions(kBulbasaur, levelTo(18, 2), "Evolutions of Bulbasaur");
    // Another program changes the evolution record's level to 17.
    Bytes changed = d.original;
    changed[std::size_t(d.evolutionAt(kBulbasaur)) + 2] = 17;
    test::writeBytes(d.path, changed);

    const SaveAllResult result = d.doc.saveAll();
    EXPECT_TRUE(result.anyFailed());
    EXPECT_TRUE(result.saved.empty());
    EXPECT_FALSE(result.evolutionsFailure.empty());
    EXPECT_EQ(d.onDisk(), changed); // nothing written, the species record neither
    EXPECT_TRUE(d.doc.isPending(d.bulbasaur));
    EXPECT_TRUE(d.doc.isMemberPending(CompanionKind::Evolutions, kBulbasaur));
}

TEST(DocumentMembers, ASaveWhoseRecordsDoNotReadBackIsNotToldAsSaved)
{
    Document d;
    d.doc.setEvolutions(kBulbasaur, levelTo(18, 2), "Evolutions of Bulbasaur");
    const std::size_t level = std::size_t(d.evolutionAt(kBulbasaur)) + 2;
    // Another program writes the record between the save's write and its read-back.
    detail::setSaveHook([&](detail::SaveStage stage) {
        if (stage == detail::SaveStage::Written) {
            Bytes now = d.onDisk();
            now[level] = 42;
            test::writeBytes(d.path, now);
        }
    });
    const SaveAllResult result = d.doc.saveAll();
    detail::setSaveHook({});
    EXPECT_TRUE(result.anyFailed());
    EXPECT_NE(result.evolutionsFailure.find("every file of the save was written"),
              std::string::npos)
        << result.evolutionsFailure;
}

// A lone species file in an extracted folder, with the evolution file beside it: one save
// across the two files.
struct TreeDocument
{
    test::TempDir dir;
    const Game& game = morvane::game(GameId::Platinum);
    fs::path species = dir.path() / "data" / game.speciesPath;
    fs::path evolutions = dir.path() / "data" / game.evolutionPath;
    Bytes speciesBefore;
    Bytes evolutionsBefore;
    PendingRecords doc;
    int entry = 0; // Bulbasaur's list entry

    TreeDocument()
    {
        test::writeExtractedTree(game, dir.path() / "data");
        speciesBefore = test::readAll(species);
        evolutionsBefore = test::readAll(evolutions);
        doc.setSource(*resolveSource(species.string()).source);
        doc.readAll();
        doc.setEvolutions(*evolutionArchiveOf(doc.source()));
        while (game.species[std::size_t(entry)].record != kBulbasaur) {
            ++entry;
        }
        RecordBytes bytes = doc.bytes(entry);
        bytes[0] = 99;
        doc.setBytes(entry, bytes, "HP of Bulbasaur");
        doc.setEvolutions(kBulbasaur, levelTo(18, 2), "Evolutions of Bulbasaur");
    }
};

TEST(DocumentMembers, ALoneSpeciesFileAndItsEvolutionFileAreSavedTogether)
{
    TreeDocument t;
    const SaveAllResult result = t.doc.saveAll();
    ASSERT_FALSE(result.anyFailed()) << result.evolutionsFailure;
    EXPECT_EQ(differences(t.speciesBefore, test::readAll(t.species)),
              std::vector<std::size_t>{std::size_t(t.doc.recordOffset(t.entry))});
    const std::int64_t evo = evolutionArchiveOf(t.doc.source())->offsets[kBulbasaur];
    EXPECT_EQ(differences(t.evolutionsBefore, test::readAll(t.evolutions)),
              std::vector<std::size_t>{std::size_t(evo + 2)});
    EXPECT_FALSE(t.doc.anyPending());
}

TEST(DocumentMembers, AFileThatFailsInATwoFileSaveKeepsItsRecordsPendingAndTheOtherSaved)
{
    TreeDocument t;
    // The second file's write fails: the first file was committed, the second is put back.
    detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Write, 2, 0, ENOSPC});
    const SaveAllResult result = t.doc.saveAll();
    detail::setFaultPlan(std::nullopt);
    ASSERT_TRUE(result.anyFailed());
    const bool speciesWritten = test::readAll(t.species) != t.speciesBefore;
    const bool evolutionsWritten = test::readAll(t.evolutions) != t.evolutionsBefore;
    EXPECT_NE(speciesWritten, evolutionsWritten); // one file all new, the other all old
    EXPECT_EQ(t.doc.isPending(t.entry), !speciesWritten);
    EXPECT_EQ(t.doc.isMemberPending(CompanionKind::Evolutions, kBulbasaur), !evolutionsWritten);
    const std::string& why =
        speciesWritten ? result.evolutionsFailure : result.failed.front().second;
    EXPECT_NE(why.find("saved before it"), std::string::npos) << why;
    EXPECT_TRUE(result.wroteAny);

    // What is left saves on its own next time.
    EXPECT_FALSE(t.doc.saveAll().anyFailed());
    EXPECT_FALSE(t.doc.anyPending());
}

TEST(DocumentMembers, ALevelUpListBesideALoneSpeciesFileGrowsAndTheSpeciesSaveAfter)
{
    TreeDocument t;
    t.doc.saveAll(); // the species and evolution edits the tree document starts with
    const fs::path moves =
        t.dir.path() / "data" / std::string(companionGamePath(t.game, CompanionKind::LevelUpMoves));
    const Bytes movesBefore = test::readAll(moves);
    Checked<LevelUpFile> read = readLevelUpFile(t.doc.source());
    ASSERT_TRUE(read) << read.reason();
    t.doc.setLevelUpLists(std::move(read).take());
    std::vector<LevelUpEntry> longer = t.doc.levelUpList(kBulbasaur).entries;
    longer.insert(longer.end(), {{51, 90}, {52, 91}, {53, 92}, {54, 93}});
    t.doc.setLevelUpList(kBulbasaur, longer, "Level-up moves of Bulbasaur");
    const Bytes speciesBefore = test::readAll(t.species);

    SaveAllResult result = t.doc.saveAll();
    ASSERT_FALSE(result.anyFailed()) << result.levelUpFailure;
    EXPECT_TRUE(result.levelUpMoved);
    EXPECT_NE(test::readAll(moves), movesBefore);
    EXPECT_EQ(test::readAll(t.species), speciesBefore);
    EXPECT_EQ(readLevelUpFile(t.doc.source()).take().list(kBulbasaur).entries, longer);

    RecordBytes bytes = t.doc.bytes(t.entry);
    bytes[0] = 55;
    t.doc.setBytes(t.entry, bytes, "HP of Bulbasaur");
    result = t.doc.saveAll();
    EXPECT_FALSE(result.anyFailed()) << (result.failed.empty() ? "" : result.failed[0].second);
    EXPECT_EQ(test::readAll(t.species)[std::size_t(t.doc.recordOffset(t.entry))], 55);
}

TEST(DocumentMembers, LevelUpListsAreSavedInPlaceOrMovedAndLaterSavesStillWork)
{
    // An image with free space after its files, so that a longer list can move.
    Document d([](test::NdsImageBuilder& b) { b.deviceCapacity(1).paddedToCapacity(); });
    const std::vector<LevelUpEntry> read = d.doc.levelUpList(kBulbasaur).entries;

    // One more move fits the member's padding: written in place, only that member changes.
    std::vector<LevelUpEntry> one = read;
    one.push_back({50, 89});
    d.doc.setLevelUpList(kBulbasaur, one, "Level-up moves of Bulbasaur");
    SaveAllResult result = d.doc.saveAll();
    ASSERT_FALSE(result.anyFailed()) << result.levelUpFailure;
    EXPECT_EQ(result.savedLevelUp, std::vector<int>{kBulbasaur});
    EXPECT_FALSE(result.levelUpMoved);
    const std::vector<std::size_t> inPlace = differences(d.original, d.onDisk());
    ASSERT_FALSE(inPlace.empty());
    EXPECT_LE(inPlace.back() - inPlace.front(), 4u); // one word and the end marker

    // Three more need more room: the file is rebuilt and moved.
    std::vector<LevelUpEntry> longer = one;
    longer.insert(longer.end(), {{51, 90}, {52, 91}, {53, 92}});
    d.doc.setLevelUpList(kBulbasaur, longer, "Level-up moves of Bulbasaur");
    result = d.doc.saveAll();
    ASSERT_FALSE(result.anyFailed()) << result.levelUpFailure;
    EXPECT_TRUE(result.levelUpMoved);
    EXPECT_EQ(readLevelUpFile(d.doc.source()).take().list(kBulbasaur).entries, longer);

    // The species records and the evolution records are still saved against the file as it is.
    RecordBytes species = d.doc.bytes(d.bulbasaur);
    species[0] = 77;
    d.doc.setBytes(d.bulbasaur, species, "HP of Bulbasaur");
    d.doc.setEvolutions(kBulbasaur, levelTo(19, 2), "Evolutions of Bulbasaur");
    result = d.doc.saveAll();
    EXPECT_FALSE(result.anyFailed()) << (result.failed.empty() ? "" : result.failed[0].second);
    EXPECT_EQ(d.onDisk()[std::size_t(d.doc.recordOffset(d.bulbasaur))], 77);
    EXPECT_EQ(evolutionArchiveOf(d.doc.source())->records[kBulbasaur], levelTo(19, 2));
}

TEST(DocumentMembers, AnotherFileOrAFreshReadForgetsTheMembersAndTheirSteps)
{
    Document d;
    d.doc.setEvolutions(kBulbasaur, levelTo(18, 2), "Evolutions of Bulbasaur");
    d.doc.forgetMembers(CompanionKind::Evolutions);
    EXPECT_FALSE(d.doc.hasMembers(CompanionKind::Evolutions));
    EXPECT_FALSE(d.doc.anyPending());
    EXPECT_FALSE(d.doc.history().canUndo());
    EXPECT_THROW((void)d.doc.evolutions(kBulbasaur), std::out_of_range);

    d.doc.setLevelUpList(kBulbasaur, {}, "Level-up moves of Bulbasaur");
    d.doc.setSource(d.doc.source());
    EXPECT_FALSE(d.doc.hasMembers(CompanionKind::LevelUpMoves));
    EXPECT_FALSE(d.doc.history().canUndo());
}

} // namespace
} // namespace morvane
