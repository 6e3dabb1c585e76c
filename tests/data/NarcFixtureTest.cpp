/*
 * Checks the helpers that other archive tests rely on: a temporary folder that cleans up after
 * itself, and functions that write an archive file and read records back. Records go in through
 * writeNarc and come out both through readRecord and through HexFunctions, so a shared mistake in
 * the helpers would still show. Helpers report misuse by throwing.
 */
#include "NarcFixture.h"

#include "HexFunctions.h"
#include "SpeciesTable.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

namespace morvane {
namespace {

TEST(NarcFixture, TempDirIsFreshAndRemovedWithItsContents)
{
    // Declared outside the block so that the path can still be checked after both folders have
    // been destroyed.
    std::filesystem::path kept;
    {
        test::TempDir first;
        test::TempDir second;
        kept = first.path();
        EXPECT_NE(first.path(), second.path());
        ASSERT_TRUE(std::filesystem::is_directory(kept));
        EXPECT_TRUE(std::filesystem::is_empty(kept));
        std::filesystem::create_directory(kept / "inner");
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the permissions change.
        std::ofstream(kept / "inner" / "file.bin") << "x";
        // Taking permissions away must not leave the folder behind.
        std::filesystem::permissions(kept / "inner", std::filesystem::perms::owner_read);
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(NarcFixture, RecordsLandWhereTheByteRoutinesReadThem)
{
    test::TempDir dir;
    const auto file = dir.path() / "personal.narc";
    RecordBytes arceus = test::zeroRecord();
    arceus[0] = 120;
    arceus[43] = 0xEE;
    RecordBytes last = test::zeroRecord();
    last[1] = 7;
    test::writeNarc(file, {{493, arceus}, {500, last}});

    const SpeciesEntry& entry = speciesTable()[497];
    // ReadByte counts positions from 1, so byte 0 of the record is read at recordOffset + 1 and
    // byte 43 at recordOffset + 44. Table entry 497 belongs to archive member 493, which is why
    // the two numbers differ.
    EXPECT_EQ(HexFunctions::ReadByte(file.string(), entry.recordOffset + 1), 120);
    EXPECT_EQ(HexFunctions::ReadByte(file.string(), entry.recordOffset + 44), 0xEE);
    EXPECT_EQ(test::readRecord(file, 493), arceus);
    EXPECT_EQ(test::readRecord(file, 500), last);
    // A member that was not passed to writeNarc is expected to be all zeros.
    EXPECT_EQ(test::readRecord(file, 1), test::zeroRecord());
    EXPECT_EQ(test::readAll(file).size(), 26104u);
}

TEST(NarcFixture, RefusesWhatItCannotDo)
{
    test::TempDir dir;
    const auto file = dir.path() / "personal.narc";
    // Members run from 0 to 500, so 501 is the first number out of range.
    EXPECT_THROW(test::writeNarc(file, {{501, test::zeroRecord()}}), std::out_of_range);
    EXPECT_THROW(test::writeNarc(dir.path() / "no" / "such" / "folder.narc"), std::runtime_error);
    // Nothing exists at this path yet, so this also depends on the refused write above leaving no
    // file behind.
    EXPECT_THROW(test::readAll(file), std::runtime_error);
    std::ofstream(file) << "short";
    // Five bytes end long before record 0 would start.
    EXPECT_THROW(test::readRecord(file, 0), std::out_of_range);
}

} // namespace
} // namespace morvane
