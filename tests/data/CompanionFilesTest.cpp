/*
 * Builds game images in memory or on disk, opens them with resolveSource and reads their companion
 * files with readCompanion. The two steps answer different questions: resolving finds where each
 * companion lies or notes why it is unavailable, while reading examines the contents and can still
 * refuse them. A companion found by the first step is therefore no proof that the second will
 * succeed, and several tests depend on that difference.
 */
#include "CompanionFiles.h"

#include "EvolutionFixture.h"
#include "GameImages.h"
#include "MemoryByteSource.h"
#include "NarcArchive.h"
#include "SpeciesSource.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::gameImage;

// A message archive of two small banks: the text is checked by its banks, not its count.
std::vector<std::uint8_t> smallTextArchive()
{
    std::vector<RecordBytes> banks(2);
    return buildNarc(banks);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The source is
// returned by value, and callers open the image again to read from it.
SpeciesSource resolved(const std::vector<std::uint8_t>& image)
{
    MemoryByteSource bytes(image);
    SourceResolution resolution = resolveSource(bytes, "game.nds");
    EXPECT_EQ(resolution.status, SourceResolution::Status::Opened) << resolution.reason;
    return *resolution.source;
}

TEST(CompanionFiles, AnImageOfEveryGameLocatesEachCompanionAtItsGamePath)
{
    for (const Game& g : allGames()) {
        SCOPED_TRACE(std::string(g.name));
        // The level-up path is given an evolution archive on purpose. Locating it must still work,
        // and only the reading further down refuses it.
        const std::vector<std::uint8_t> image =
            gameImage(g)
                .file(std::string(g.evolutionPath), test::evolutionArchive(g))
                .file(std::string(g.levelUpPath), test::evolutionArchive(g))
                .file(std::string(g.textPath), smallTextArchive())
                .bytes();
        const SpeciesSource source = resolved(image);
        for (const CompanionKind kind : kCompanionKinds) {
            const CompanionFile* file = source.companions.find(kind);
            // Has to be an ASSERT, because the lines below go through the pointer.
            ASSERT_NE(file, nullptr) << companionKindName(kind);
            EXPECT_EQ(file->where, std::string(companionGamePath(g, kind)) + " in the image");
            // This is the name that was passed to resolveSource, not a file on disk.
            EXPECT_EQ(file->path, "game.nds");
            EXPECT_GT(file->archiveLength, 0);
        }

        MemoryByteSource bytes(image);
        const Checked<CompanionContents> evolutions =
            readCompanion(bytes, *source.companions.find(CompanionKind::Evolutions), g);
        ASSERT_TRUE(evolutions) << evolutions.reason();
        // Checked before member 1 is indexed; a shorter list must end the test here.
        ASSERT_EQ(evolutions->members.size(), static_cast<std::size_t>(g.memberCount));
        const std::vector<RecordBytes> expected = test::evolutionMembers(g);
        EXPECT_TRUE(std::equal(evolutions->members[1].begin(), evolutions->members[1].end(),
                               expected[1].begin()));
        EXPECT_EQ(evolutions->places[1].size(), 44);

        // An evolution file where the level-up moves belong is refused with what it is.
        const Checked<CompanionContents> moves =
            readCompanion(bytes, *source.companions.find(CompanionKind::LevelUpMoves), g);
        ASSERT_FALSE(moves);
        EXPECT_NE(moves.reason().find("This is an evolution file, not a level-up move file."),
                  std::string::npos)
            << moves.reason();

        const Checked<CompanionContents> text =
            readCompanion(bytes, *source.companions.find(CompanionKind::Text), g);
        ASSERT_TRUE(text) << text.reason();
        EXPECT_EQ(text->members.size(), 2u);
    }
}

TEST(CompanionFiles, AMissingOrShortCompanionIsUnavailableAloneWithItsReason)
{
    const Game& g = game(GameId::HeartGold);
    // Ten members is a valid archive of the wrong size, so it is located like a good one and
    // refused only when read.
    std::vector<RecordBytes> tooFew(10);
    const std::vector<std::uint8_t> image =
        gameImage(g).file(std::string(g.evolutionPath), buildNarc(tooFew)).bytes();
    const SpeciesSource source = resolved(image);

    // The image has no file at this path, yet the source as a whole still opens; the missing
    // companion carries its own reason, which names the path.
    const CompanionState& moves = source.companions.state(CompanionKind::LevelUpMoves);
    EXPECT_FALSE(moves.file);
    EXPECT_NE(moves.unavailable.find("a/0/3/3"), std::string::npos) << moves.unavailable;

    MemoryByteSource bytes(image);
    const Checked<CompanionContents> evolutions =
        readCompanion(bytes, *source.companions.find(CompanionKind::Evolutions), g);
    ASSERT_FALSE(evolutions);
    EXPECT_EQ(evolutions.reason(),
              "The evolutions file a/0/3/4 in the image holds 10 members, but HeartGold's holds "
              "508.");
}

TEST(CompanionFiles, ACompanionReadThroughItsPathIsRefusedOnceTheFileWasReplaced)
{
    const Game& g = game(GameId::Diamond);
    const std::string path = ::testing::TempDir() + "companion-replaced.nds";
    gameImage(g).file(std::string(g.evolutionPath), test::evolutionArchive(g)).write(path);
    SourceResolution opened = resolveSource(path);
    ASSERT_EQ(opened.status, SourceResolution::Status::Opened) << opened.reason;
    // Copied out of the source before the file changes, so the second read works from what was
    // known when the image was opened.
    const CompanionFile companion = *opened.source->companions.find(CompanionKind::Evolutions);
    // Shows that the companion can be read at first, so that the refusal below can only come from
    // the replacement.
    ASSERT_TRUE(readCompanion(companion, g));

    // Written to the same path and without the evolution file. The refusal must speak of the
    // change, not of a missing archive.
    gameImage(g).write(path); // another image put in its place
    const Checked<CompanionContents> again = readCompanion(companion, g);
    ASSERT_FALSE(again);
    EXPECT_NE(again.reason().find("changed since it was opened"), std::string::npos);
}

} // namespace
} // namespace morvane
