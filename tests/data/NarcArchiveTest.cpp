/*
 * Checks that readNarc finds the member count and the start of the records in an archive, and that
 * it refuses damaged ones with a fitting reason. Archives come from stampedArchive, are changed in
 * memory where a test needs it, and are read through a byte source with a start and a length. The
 * builder is also compared with a second one, byte for byte. Records are 44 bytes each, and the
 * offsets used here follow from that and the member count.
 */
#include "NarcArchive.h"

#include "CountingSource.h"
#include "GameImages.h"
#include "LittleEndian.h"
#include "SpeciesTable.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace morvane {
namespace {

using LittleEndian::put16;
using LittleEndian::put32;
using test::stampedArchive;
using Bytes = std::vector<std::uint8_t>;

// Treats the whole buffer as the archive, starting at 0, so the length given to readNarc is the
// real number of bytes. Tests that need another start or length call readNarc themselves.
Checked<NarcContents> walk(const Bytes& bytes)
{
    MemoryByteSource source(bytes);
    return readNarc(source, 0, static_cast<std::int64_t>(bytes.size()));
}

TEST(ReadNarc, FindsMemberCountAndFirstRecordForAnyCount)
{
    for (int count : {0, 1, 2, 501, 508, 700}) {
        const Checked<NarcContents> contents = walk(stampedArchive(count, 1));
        ASSERT_TRUE(contents) << count << ": " << contents.reason();
        EXPECT_EQ(contents->memberCount, count);
        // The fixed part is 52 bytes: a 16-byte header, 12 bytes ahead of the table entries, a
        // 16-byte name table and the 8-byte header of the data block. Each member adds an 8-byte
        // table entry, so 501 members give 52 + 4008 = 4060.
        EXPECT_EQ(contents->firstRecord, 52 + 8 * count);
    }
    EXPECT_EQ(walk(stampedArchive(501, 1))->firstRecord, 4060);
    EXPECT_EQ(walk(stampedArchive(508, 1))->firstRecord, 4116);
}

TEST(BuildNarc, MatchesTheDiamondPearlBuilderAndHoldsTheRecordsInOrder)
{
    // The braces zero every record, so the two filled ones stand out and a record placed at the
    // wrong position would change the bytes compared.
    std::array<RecordBytes, kDiamondPearlMembers> records{};
    records[0].fill(0x11);
    records[500].fill(0x55);
    EXPECT_EQ(buildNarc(records), buildArchive(records));

    const Bytes bytes = stampedArchive(508, 0x77);
    ASSERT_EQ(bytes.size(), 26468u);
    // Each record is stamped with the low byte of its own number, then with the value passed in.
    // For the last record, 507 & 0xFF is 251. The total size is 4116 + 44 * 508 = 26468.
    EXPECT_EQ(bytes[4116 + 44 * 507], 507 & 0xFF);
    EXPECT_EQ(bytes[4116 + 44 * 507 + 1], 0x77);
}

TEST(ReadNarc, WalksAnArchiveInsideALargerFile)
{
    // Filler on both sides shows that offsets are counted from the start of the archive: the first
    // record is expected at 4116, not 5116. The filler after it also means that a length one byte
    // short has to be refused by the length given, since the source itself has more bytes.
    Bytes file(1000, 0xAB);
    const Bytes archive = stampedArchive(508, 2);
    file.insert(file.end(), archive.begin(), archive.end());
    file.resize(file.size() + 300, 0xCD);
    MemoryByteSource source(file);
    const Checked<NarcContents> contents =
        readNarc(source, 1000, static_cast<std::int64_t>(archive.size()));
    ASSERT_TRUE(contents) << contents.reason();
    EXPECT_EQ(contents->memberCount, 508);
    EXPECT_EQ(contents->firstRecord, 4116);
    // The same archive given a length one byte short of its records is cut short.
    EXPECT_FALSE(readNarc(source, 1000, static_cast<std::int64_t>(archive.size()) - 1));
}

TEST(ReadNarc, BytesAfterTheDeclaredSizeDoNoHarm)
{
    // The header still declares 26104 bytes while 26136 are passed in. A length above the declared
    // size is accepted, unlike one below it.
    Bytes padded = stampedArchive(501, 6);
    padded.resize(padded.size() + 32, 0xFF);
    const Checked<NarcContents> contents = walk(padded);
    ASSERT_TRUE(contents) << contents.reason();
    EXPECT_EQ(contents->firstRecord, 4060);
}

TEST(ReadNarc, ReadsOnlyTheHeaderTheTableAndTheChunkHeaders)
{
    const Bytes bytes = stampedArchive(508, 3);
    test::CountingSource source(bytes);
    ASSERT_TRUE(readNarc(source, 0, static_cast<std::int64_t>(bytes.size())));
    // The sum is 4116 bytes. The 22352 bytes of the records are not requested, so finding them
    // costs the same whatever their size.
    EXPECT_EQ(source.requested, 16u + 8 + 12 + 8 * 508 + 8 + 8);
}

// One way to spoil a good archive, with a part of the reason it must lead to. PrintTo has to stay
// in this type's namespace, because googletest finds it by argument-dependent lookup.
struct Damage
{
    const char* what;
    // Changes the bytes in place and may also shorten them.
    std::function<void(Bytes&)> apply;
    const char* reasonPart;
};

// Names the case in failure messages.
void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.what;
}

// Adds nothing of its own; it ties the parameter type to the test suite.
class DamagedArchive : public testing::TestWithParam<Damage>
{};

TEST_P(DamagedArchive, IsRefusedWithAReason)
{
    // Each case damages a fresh 501-member archive of 26104 bytes, so a declared size of 26105 is
    // one byte too many. Table entries hold a start and an end counted from the first record:
    // member 7 normally runs from 308 to 352, and moving its end to 348 leaves 40 bytes.
    Bytes bytes = stampedArchive(501, 4);
    GetParam().apply(bytes);
    const Checked<NarcContents> contents = walk(bytes);
    ASSERT_FALSE(contents);
    EXPECT_NE(contents.reason().find(GetParam().reasonPart), std::string::npos)
        << contents.reason();
}

// Offsets of the 501-member archive: BTAF at 16, members from 28, BTNF at 4036, GMIF at 4052.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedArchive,
    testing::Values(
        Damage{"magic", [](Bytes& b) { b[0] = 'X'; }, "not a NARC archive"},
        Damage{"empty", [](Bytes& b) { b.clear(); }, "not a NARC archive"},
        Damage{"magic only", [](Bytes& b) { b.resize(4); },
               "cut short: it holds 4 bytes, but its contents need 16"},
        Damage{"byte order", [](Bytes& b) { std::swap(b[4], b[5]); }, "byte order"},
        Damage{"declared size past the end", [](Bytes& b) { put32(b, 8, 26105); }, "cut short"},
        Damage{"declared size before the records", [](Bytes& b) { put32(b, 8, 26000); },
               "gives its size as 26000"},
        Damage{"header size", [](Bytes& b) { b[12] = 8; }, "header is damaged"},
        Damage{"chunk count", [](Bytes& b) { b[14] = 2; }, "header is damaged"},
        Damage{"allocation magic", [](Bytes& b) { b[16] = 'X'; }, "no file allocation table"},
        Damage{"allocation size", [](Bytes& b) { put32(b, 20, 12 + 8 * 500); },
               "allocation table is damaged"},
        Damage{"allocation table past the end",
               [](Bytes& b) {
                   // The table size and the count are raised together so that they agree. The
                   // mismatch check then has nothing to object to, and the 480012-byte table meets
                   // the end of the archive instead.
                   put32(b, 20, 12 + 8 * 60000);
                   put32(b, 24, 60000);
               },
               "cut short"},
        Damage{"member 7 short", [](Bytes& b) { put32(b, 28 + 8 * 7 + 4, 44 * 8 - 4); },
               "Member 7 of the archive is 40 bytes"},
        Damage{"member 9 negative", [](Bytes& b) { put32(b, 28 + 8 * 9 + 4, 0); },
               "negative length"},
        Damage{"members out of order",
               [](Bytes& b) {
                   // Member 3 keeps its proper length of 44 but now covers the bytes of member 0.
                   // The length check passes, and what is refused is a start that does not follow
                   // the end of member 2.
                   put32(b, 28 + 8 * 3, 0);
                   put32(b, 28 + 8 * 3 + 4, 44);
               },
               "do not follow one another: member 3"},
        Damage{"name table magic", [](Bytes& b) { b[4036] = 'X'; }, "no name table"},
        Damage{"name table size", [](Bytes& b) { put32(b, 4040, 4); }, "name table is damaged"},
        Damage{"name table past the end", [](Bytes& b) { put32(b, 4040, 0x10000000); },
               "cut short"},
        Damage{"data magic", [](Bytes& b) { b[4052] = 'X'; }, "no data block"},
        Damage{"data block too small", [](Bytes& b) { put32(b, 4056, 8 + 44 * 500); },
               "too small for its 501 records"},
        Damage{"data block past the end", [](Bytes& b) { put32(b, 4056, 8 + 44 * 502); },
               "cut short"},
        Damage{"last record cut", [](Bytes& b) { b.pop_back(); }, "cut short"}),
    [](const testing::TestParamInfo<Damage>& info) { return test::caseName(info.param.what); });

TEST(ReadNarc, EveryCutOfAnArchiveIsRefused)
{
    // Cut as it is, and cut with its header made to agree, so that each chunk's own check
    // meets the end of the archive.
    const Bytes whole = stampedArchive(20, 5);
    for (bool headerAgrees : {false, true}) {
        // Stops one short of the full 1092 bytes, since the whole archive would be accepted.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            // The declared size takes up bytes 8 to 11, so a cut shorter than 12 has no room for
            // it and stays as it is.
            if (headerAgrees && length >= 12) {
                put32(cut, 8, static_cast<std::uint32_t>(length));
            }
            const Checked<NarcContents> contents = walk(cut);
            ASSERT_FALSE(contents) << "length " << length;
            ASSERT_FALSE(contents.reason().empty());
        }
    }
}

} // namespace
} // namespace morvane
