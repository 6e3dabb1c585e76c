/*
 * Checks the 44-byte evolution record from raw bytes up to the command-line names of its methods.
 * A record is seven entries of three 16-bit words (method, parameter, target) and one closing
 * word, the trailer. decodeEvolutions and encodeEvolutions are tested as exact inverses on known
 * records, on filler bytes and on each game's fixture archive. The other tests cover the rules
 * laid over those words: which entries have a target, how targets line up with national numbers,
 * and how a method number and its name turn into each other.
 */
#include "EvolutionRecord.h"

#include "EvolutionFixture.h"
#include "EvolutionMethods.h"
#include "MemoryByteSource.h"
#include "NarcArchive.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

using test::recordFromHex;

// Decoding is compared with values written out by hand, and encoding with the source bytes. A
// round trip alone would also pass if both directions shared the same mistake.
TEST(EvolutionRecord, KnownAnswersDecodeAndEncodeExactly)
{
    const struct
    {
        std::string_view hex;
        std::vector<EvolutionEntry> entries; // the used ones, in order; the rest are empty
    } cases[] = {
        {test::kBulbasaurEvolutions, {{4, 16, 2}}},
        {test::kEeveeEvolutions,
         {{25, 0, 470},
          {26, 0, 471},
          {7, 83, 135},
          {7, 84, 134},
          {7, 82, 136},
          {2, 0, 196},
          {3, 0, 197}}},
        {test::kFeebasEvolutions, {{15, 170, 350}}},
    };
    for (const auto& c : cases) {
        const RecordBytes bytes = recordFromHex(c.hex);
        const EvolutionRecord record = decodeEvolutions(bytes);
        // Runs over every slot of the record, not just the listed ones, so leftovers in unused
        // slots show up. For Bulbasaur slot 0 must be {4, 16, 2} and slots 1 to 6 must equal an
        // empty entry.
        for (std::size_t i = 0; i < record.entries.size(); ++i) {
            const EvolutionEntry expected = i < c.entries.size() ? c.entries[i] : EvolutionEntry{};
            EXPECT_EQ(record.entries[i], expected) << c.hex << " entry " << i;
        }
        EXPECT_EQ(record.trailer, 0) << c.hex;
        EXPECT_EQ(encodeEvolutions(record), bytes) << c.hex;
    }
}

TEST(EvolutionRecord, KeepsWhatTheGamesDoNotUse)
{
    // A method no game knows, a parameter on a method without one, words in an entry without
    // a method, and the last word set: all come back as they were.
    RecordBytes bytes{};
    // 37 is odd, so i * 37 differs modulo 256 for each index here and no two bytes are equal: a
    // swapped, dropped or repeated byte changes the result. Byte 0 is 0xA5 and byte 1 is 0xA5 ^
    // 0x25 = 0x80.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 37));
    }
    const EvolutionRecord record = decodeEvolutions(bytes);
    // Words are little-endian, and the shift binds tighter than the |. With the filler above the
    // first method is 0x80A5, or 32933, far beyond any known method.
    EXPECT_EQ(record.entries[0].method, bytes[0] | bytes[1] << 8);
    // Entry 6 starts at byte 6 * 6 = 36 and its target is the third word, so it lies at bytes 40
    // and 41, right before the trailer.
    EXPECT_EQ(record.entries[6].target, bytes[40] | bytes[41] << 8);
    EXPECT_EQ(record.trailer, bytes[42] | bytes[43] << 8);
    EXPECT_EQ(encodeEvolutions(record), bytes);

    // The other direction, from record to bytes and back. It sets an unknown method in entry 2, a
    // parameter without a method in entry 6 and a nonzero trailer, with untouched entries between
    // them.
    EvolutionRecord edited;
    edited.entries[2] = {31, 5, 600};
    edited.entries[6] = {0, 9, 0};
    edited.trailer = 0xBEEF;
    EXPECT_EQ(decodeEvolutions(encodeEvolutions(edited)), edited);
}

TEST(EvolutionRecord, FixtureOfEveryGameHasTheRealLayout)
{
    for (const Game& g : allGames()) {
        SCOPED_TRACE(std::string(g.name));
        const std::vector<std::uint8_t> archive = test::evolutionArchive(g);
        MemoryByteSource source(archive);
        const auto contents = readNarc(source, 0, static_cast<std::int64_t>(archive.size()));
        // Stops the test before contents is dereferenced when the archive could not be read.
        ASSERT_TRUE(contents) << contents.reason();
        EXPECT_EQ(contents->memberCount, g.memberCount);
        // The offset follows from the member count: the allocation table takes 8 bytes per member
        // and the other headers 52 in all. 501 members give 52 + 4008 = 4060, and 508 give 52 +
        // 4064 = 4116.
        EXPECT_EQ(contents->firstRecord, g.memberCount == 501 ? 4060 : 4116);

        std::vector<RecordBytes> members(static_cast<std::size_t>(contents->memberCount));
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Members are taken at a fixed stride from the first record, which works only while
            // they are packed without padding. In an archive of 501, member 1 starts at 4060 + 44
            // = 4104.
            const auto at = archive.begin() + contents->firstRecord +
                            static_cast<std::ptrdiff_t>(i * RecordLayout::kRecordSize);
            std::copy_n(at, RecordLayout::kRecordSize, members[i].begin());
            EXPECT_EQ(encodeEvolutions(decodeEvolutions(members[i])), members[i]) << i;
        }
        EXPECT_EQ(members[1], recordFromHex(test::kBulbasaurEvolutions));
        EXPECT_EQ(members[133], recordFromHex(test::kEeveeEvolutions));
        EXPECT_EQ(members[349], recordFromHex(test::kFeebasEvolutions));
        const auto records = decodeEvolutions(members);
        // The parentheses around the expected entry keep the commas in its braces from splitting
        // the macro's arguments.
        EXPECT_EQ(records[82].entries[0], (EvolutionEntry{24, 0, 462})); // Magneton
        // Records from 494 on belong to forms and must be entirely empty, trailer included. With
        // 501 members that covers 494 to 500.
        for (std::size_t form = 494; form < records.size(); ++form) {
            EXPECT_EQ(records[form], EvolutionRecord{}) << form;
        }
    }
}

TEST(EvolutionRecord, TargetsOnlyOfUsedEntriesAndSpeciesRecords)
{
    // Method 0 gives no target even when the target word is 2. Target 0 and targets from 494 up
    // give none either, while 493 is still accepted. Method 31 is unknown but counts as used.
    const struct
    {
        EvolutionEntry entry;
        std::optional<int> target;
    } cases[] = {
        {{4, 16, 2}, 2},  {{31, 0, 2}, 2},    {{1, 0, 493}, 493}, {{0, 0, 2}, std::nullopt},
        {{4, 16, 0}, {}}, {{4, 16, 494}, {}}, {{7, 84, 507}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(evolutionTarget(c.entry), c.target) << c.entry.method << "/" << c.entry.target;
    }
}

// The last target is the last species of every game's national list, and each target number
// is that species' own record: the code that reads targets without a game relies on both.
TEST(EvolutionRecord, TheLastTargetIsEveryGamesLastNationalSpecies)
{
    for (const Game& game : allGames()) {
        SCOPED_TRACE(std::string(game.name));
        int last = 0;
        for (std::size_t p = 0; p < game.species.size(); ++p) {
            const int dex = nationalDex(game, static_cast<int>(p));
            last = std::max(last, dex);
            // Only list positions with a record in the target range are compared. Form records lie
            // above it and are skipped, because their record number is not a national number.
            if (game.species[p].record >= 1 && game.species[p].record <= kLastEvolutionTarget) {
                EXPECT_EQ(dex, game.species[p].record) << game.species[p].name;
            }
        }
        // The maximum is taken over the whole list, forms included, so a national number above the
        // last target fails here wherever it stands.
        EXPECT_EQ(last, kLastEvolutionTarget);
    }
}

TEST(EvolutionMethods, NamesOfTheCommandLineInNumberOrder)
{
    const std::string_view names[] = {"none",
                                      "friendship",
                                      "friendship-day",
                                      "friendship-night",
                                      "level",
                                      "trade",
                                      "trade-item",
                                      "item",
                                      "level-atk-gt-def",
                                      "level-atk-eq-def",
                                      "level-atk-lt-def",
                                      "level-pid-low",
                                      "level-pid-high",
                                      "level-ninjask",
                                      "level-shedinja",
                                      "beauty",
                                      "item-male",
                                      "item-female",
                                      "held-item-day",
                                      "held-item-night",
                                      "knows-move",
                                      "species-in-party",
                                      "level-male",
                                      "level-female",
                                      "magnetic-field",
                                      "moss-rock",
                                      "ice-rock"};
    // The loop pairs names and methods by position, so a differing count stops the test here.
    ASSERT_EQ(evolutionMethods().size(), std::size(names));
    for (int n = 0; n < kEvolutionMethodCount; ++n) {
        const std::string_view name = names[n];
        EXPECT_EQ(evolutionMethodName(n), name);
        EXPECT_EQ(parseEvolutionMethod(name), n) << name;
        std::string upper(name);
        // Parsing must ignore case. Converting char by char is enough because these names are
        // plain ASCII.
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_EQ(parseEvolutionMethod(upper), n) << upper;
        EXPECT_EQ(parseEvolutionMethod(std::to_string(n)), n);
        // Every method has a readable name and a phrase with a slot exactly when it has a
        // parameter.
        const EvolutionMethod& method = evolutionMethods()[static_cast<std::size_t>(n)];
        EXPECT_FALSE(method.label.empty()) << name;
        EXPECT_EQ(method.phrase.find("{}") != std::string_view::npos,
                  method.parameter != EvolutionParameter::None)
            << name;
    }
}

TEST(EvolutionMethods, NumbersWithoutAMethodAreKeptAndNamedByNumber)
{
    EXPECT_EQ(findEvolutionMethod(27), nullptr);
    EXPECT_EQ(evolutionMethodName(31), "method 31");
    EXPECT_EQ(evolutionMethodLabel(31), "method 31");
    EXPECT_EQ(evolutionParameter(31), EvolutionParameter::None);
    EXPECT_EQ(parseEvolutionMethod("31"), 31);
    // The made-up name of an unknown number has to parse back to that number, so printed output
    // can be typed in again.
    EXPECT_EQ(parseEvolutionMethod(evolutionMethodName(31)), 31);
    EXPECT_EQ(parseEvolutionMethod("Method 4"), 4);
    EXPECT_EQ(parseEvolutionMethod("65535"), 65535);
    // Parsing takes the whole text or nothing: signs, a leading space, a trailing letter and a
    // cut-off name are refused. 65535 is the largest 16-bit word, so 65536 is out.
    for (const char* bad :
         {"", "65536", "-1", "+4", " level", "lvl", "4x", "level-", "method ", "method x"}) {
        EXPECT_EQ(parseEvolutionMethod(bad), std::nullopt) << bad;
    }
}

} // namespace
} // namespace morvane
