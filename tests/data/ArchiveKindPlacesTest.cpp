// The species, evolution and level-up files of every game, each put in every place of an image
// where one of them belongs: only the kind that belongs there is taken, any other is refused
// with what it is.
#include "ArchiveContent.h"
#include "ArchiveKindFixtures.h"
#include "CompanionFiles.h"
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "MemoryByteSource.h"
#include "SpeciesSource.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A kind of file with the function that builds a whole archive of it for a given game.
struct Kind
{
    ArchiveKind kind;
    Bytes (*archive)(const Game&);
};

// This table supplies both the places and the files put in them, so each game gets 3 * 3 = 9
// images. A kind added here also needs its file in the image built below and, if it is a
// companion, a case in companionOf.
const Kind kKinds[] = {{ArchiveKind::Species, test::speciesArchive},
                       {ArchiveKind::Evolutions, test::evolutionArchive},
                       {ArchiveKind::LevelUpMoves, test::levelUpArchive}};

Bytes ownArchive(ArchiveKind kind, const Game& g)
{
    for (const Kind& k : kKinds) {
        if (k.kind == kind) {
            return k.archive(g);
        }
    }
    // Reached only for a kind that the table does not hold.
    return {};
}

// The place of each kind in the game's image: the species file, or a companion.
std::optional<CompanionKind> companionOf(ArchiveKind kind)
{
    switch (kind) {
    case ArchiveKind::Evolutions:
        return CompanionKind::Evolutions;
    case ArchiveKind::LevelUpMoves:
        return CompanionKind::LevelUpMoves;
    // The species file is no companion. Any kind without a case of its own ends here too and would
    // be tested as if it were the main file.
    default:
        return std::nullopt;
    }
}

// A wrong file is refused at one of two moments. In the species place it stops resolveSource, so
// the image does not open. In a companion's place the image still opens, and the refusal comes
// when that companion is read.
TEST(ArchiveKindPlaces, EveryKindInEveryPlaceOfEachGamesImage)
{
    for (const Game& g : allGames()) {
        for (const Kind& place : kKinds) {
            for (const Kind& put : kKinds) {
                const std::string label = std::string(g.name) + ": the " +
                                          std::string(archiveKindName(put.kind)) + " in the " +
                                          std::string(archiveKindName(place.kind)) + "'s place";
                // Every place holds its own kind but the one tried.
                const auto at = [&](ArchiveKind k) {
                    // With the evolutions put in the species place, for example, the image holds
                    // the evolution archive twice and the level-up file where it belongs.
                    return k == place.kind ? put.archive(g) : ownArchive(k, g);
                };
                const Bytes image =
                    test::gameImage(g, at(ArchiveKind::Species))
                        .file(std::string(g.evolutionPath), at(ArchiveKind::Evolutions))
                        .file(std::string(g.levelUpPath), at(ArchiveKind::LevelUpMoves))
                        .bytes();
                MemoryByteSource bytes(image);
                const SourceResolution resolution = resolveSource(bytes, "game.nds");
                const std::optional<CompanionKind> companion = companionOf(place.kind);
                if (!companion) {
                    if (put.kind == place.kind) {
                        EXPECT_EQ(resolution.status, SourceResolution::Status::Opened)
                            << label << ": " << resolution.reason;
                    } else {
                        EXPECT_EQ(resolution.status, SourceResolution::Status::Refused) << label;
                        // Searched for within the reason, so the reason may say more than this
                        // sentence.
                        EXPECT_NE(resolution.reason.find(wrongKindMessage(put.kind, place.kind)),
                                  std::string::npos)
                            << label << ": " << resolution.reason;
                    }
                    continue;
                }
                // A wrong companion must not keep the image from opening. The check is an ASSERT
                // because the source is used just below.
                ASSERT_EQ(resolution.status, SourceResolution::Status::Opened)
                    << label << ": " << resolution.reason;
                const CompanionFile* file = resolution.source->companions.find(*companion);
                ASSERT_NE(file, nullptr) << label;
                // Reads the companion's contents from the same image; only here does a wrong kind
                // in this place come to light.
                const Checked<CompanionContents> read = readCompanion(bytes, *file, g);
                if (put.kind == place.kind) {
                    EXPECT_TRUE(read) << label << ": " << read.reason();
                } else {
                    // The reason is that of a failed read, so the test ends here if the read
                    // succeeded.
                    ASSERT_FALSE(read) << label;
                    EXPECT_NE(read.reason().find(wrongKindMessage(put.kind, place.kind)),
                              std::string::npos)
                        << label << ": " << read.reason();
                }
            }
        }
    }
}

} // namespace
} // namespace morvane
