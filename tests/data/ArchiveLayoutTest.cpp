#include "ArchiveLayout.h"

#include "HexFunctions.h"
#include "NarcFixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

using test::readAll;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t le32(const Bytes& bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

Bytes zeroArchive()
{
    return buildArchive({});
}

TEST(BuildArchive, HeaderBlocksAndRecordsLieWhereTheGameHasThem)
{
    std::array<RecordBytes, RecordLayout::kRecordCount> records{};
    records[0].fill(0x11);
    records[1][0] = 45;
    records[500].fill(0x55);
    const Bytes bytes = buildArchive(records);

    ASSERT_EQ(bytes.size(), 26104u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16),
              (Bytes{'N', 'A', 'R', 'C', 0xFE, 0xFF, 0x00, 0x01, 0xF8, 0x65, 0x00, 0x00, 0x10, 0x00,
                     0x03, 0x00}));
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 28),
              (Bytes{'B', 'T', 'A', 'F', 0xB4, 0x0F, 0x00, 0x00, 0xF5, 0x01, 0x00, 0x00}));
    for (std::size_t i = 0; i < 501; ++i) {
        ASSERT_EQ(le32(bytes, 28 + 8 * i), 44 * i) << "start of member " << i;
        ASSERT_EQ(le32(bytes, 32 + 8 * i), 44 * (i + 1)) << "end of member " << i;
    }
    EXPECT_EQ(Bytes(bytes.begin() + 4036, bytes.begin() + 4060),
              (Bytes{'B',  'T',  'N',  'F',  0x10, 0,   0,   0,   0x04, 0,    0,    0,
                     0x00, 0x00, 0x01, 0x00, 'G',  'M', 'I', 'F', 0x24, 0x56, 0x00, 0x00}));
    EXPECT_EQ(bytes[4059 + 1], 0x11); // record 0 starts at 4060
    EXPECT_EQ(bytes[4103], 0x11);
    EXPECT_EQ(bytes[4104], 45); // record 1, base HP
    EXPECT_EQ(bytes[4105], 0);
    EXPECT_EQ(bytes[26059], 0);
    EXPECT_EQ(bytes[26060], 0x55);
    EXPECT_EQ(bytes.back(), 0x55);
}

class ArchiveCheck : public ::testing::Test
{
protected:
    std::string write(const Bytes& bytes)
    {
        const auto file = dir.path() / "personal.narc";
        test::writeBytes(file, bytes);
        return file.string();
    }

    TempDir dir;
};

TEST_F(ArchiveCheck, TheGamesLayoutPasses)
{
    const auto file = dir.path() / "personal.narc";
    test::writeNarc(file, {{1, test::zeroRecord()}});
    const LayoutCheck check = checkArchiveLayout(file.string());
    EXPECT_TRUE(check.ok) << check.reason;
    EXPECT_TRUE(check.reason.empty());

    Bytes longer = zeroArchive();
    longer.resize(longer.size() + 32, 0xFF); // padding after the records does no harm
    EXPECT_TRUE(checkArchiveLayout(write(longer)).ok);
}

TEST_F(ArchiveCheck, EachWrongLayoutIsExplained)
{
    struct Case
    {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* reasonPart;
    };
    const std::vector<Case> cases{
        {"empty file", [](Bytes& b) { b.clear(); }, "not a NARC archive"},
        {"other signature", [](Bytes& b) { b[0] = 'R'; }, "not a NARC archive"},
        {"signature only", [](Bytes& b) { b.resize(4); }, "it holds 4 bytes"},
        {"byte order", [](Bytes& b) { std::swap(b[4], b[5]); }, "byte order"},
        {"no allocation table", [](Bytes& b) { b[16] = 'X'; }, "allocation table"},
        {"508 members", [](Bytes& b) { b[24] = 0xFC; }, "holds 508 members"},
        {"allocation table size", [](Bytes& b) { put32(b, 20, 4028); }, "damaged"},
        {"member of 48 bytes", [](Bytes& b) { put32(b, 28 + 8 * 10 + 4, 44 * 10 + 48); },
         "Member 10 of the archive is 48 bytes long"},
        {"member ending before it starts", [](Bytes& b) { put32(b, 28 + 8 + 4, 0); },
         "negative length"},
        {"members apart",
         [](Bytes& b) {
             put32(b, 28 + 8 * 3, 44 * 3 + 4);
             put32(b, 28 + 8 * 3 + 4, 44 * 4 + 4);
         },
         "do not follow one another: member 3"},
        {"no name table", [](Bytes& b) { b[4036] = 'X'; }, "name table"},
        {"longer name table", [](Bytes& b) { put32(b, 4040, 24); }, "start at byte 4068"},
        {"no data block", [](Bytes& b) { b[4052] = 'X'; }, "no data block"},
        {"records cut short", [](Bytes& b) { b.resize(26000); }, "it holds 26000 bytes"},
        {"headers cut short", [](Bytes& b) { b.resize(1000); }, "it holds 1000 bytes"},
    };
    for (const Case& c : cases) {
        Bytes bytes = zeroArchive();
        c.damage(bytes);
        const std::string path = write(bytes);
        const LayoutCheck check = checkArchiveLayout(path);
        EXPECT_FALSE(check.ok) << c.what;
        EXPECT_NE(check.reason.find(c.reasonPart), std::string::npos)
            << c.what << ": " << check.reason;
        EXPECT_EQ(readAll(path), bytes) << c.what << ": the check changed the file";
    }
}

TEST_F(ArchiveCheck, LeavesTheFileUntouched)
{
    const auto file = dir.path() / "personal.narc";
    test::writeNarc(file);
    const auto before = std::filesystem::last_write_time(file);
    const Bytes bytes = readAll(file);
    ASSERT_TRUE(checkArchiveLayout(file.string()).ok);
    EXPECT_EQ(readAll(file), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

TEST_F(ArchiveCheck, UnreadableFileThrowsAndMissingOneStaysMissing)
{
    const std::string missing = (dir.path() / "personal.narc").string();
    try {
        checkArchiveLayout(missing);
        FAIL() << "no error for a missing file";
    } catch (const FileAccessError& error) {
        EXPECT_EQ(error.path(), missing);
        EXPECT_EQ(std::string(error.what()),
                  missing + ": cannot open for reading: No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_THROW(checkArchiveLayout(dir.path().string()), FileAccessError);
}

} // namespace
} // namespace morvane
