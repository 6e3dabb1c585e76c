// The BPS codec against the format's own rules: its numbers, a patch checked by hand in both
// directions, round trips with moved and repeated data, and every damaged patch refused before
// a byte of the target is given out.
#include "BpsPatch.h"

#include "Crc32.h"
#include "DataFile.h"
#include "HexFunctions.h"
#include "LittleEndian.h"
#include "NarcFixture.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Takes two digits at a time, so "7f80" gives 0x7F, 0x80. Testing i + 1 keeps the loop from
// running on an empty string, and a lone last digit is dropped.
Bytes fromHex(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The same seed gives the same bytes on every run, because the standard fixes the output of
// mt19937. The size limits asserted below rely on that, and different seeds keep the data of one
// test from matching by chance.
Bytes randomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

std::uint32_t crcOf(const Bytes& bytes)
{
    return crc32(0, bytes.data(), bytes.size());
}

// What a sink was given, kept in memory.
class MemorySink : public ByteSink
{
public:
    void write(std::span<const std::uint8_t> bytes) override
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // ASSERT_LE returns from this method when it fails, so a range past the end is reported as a
    // test failure and the memcpy below is not reached.
    void readBack(std::uint64_t offset, std::span<std::uint8_t> bytes) override
    {
        ASSERT_LE(offset + bytes.size(), data.size());
        std::memcpy(bytes.data(), data.data() + offset, bytes.size());
    }
    Bytes data;
};

// A patch put together action by action, with CRCs that are right unless told otherwise.
struct PatchText
{
    // Starts with the four magic bytes, and each call appends behind what is there, so calls must
    // come in the order of the format: source size, target size, metadata size, then the actions.
    Bytes body = textBytes("BPS1");

    PatchText& number(std::uint64_t value)
    {
        bps::appendNumber(body, value);
        return *this;
    }
    // Packs the length less one above a two-bit kind: 0 SourceRead, 1 TargetRead, 2 SourceCopy, 3
    // TargetCopy. For example action(0, 3) is (2 << 2) | 0 = 8, stored as 0x88. The length must be
    // at least 1, since 0 would wrap round. A TargetRead needs its bytes() next, and a copy needs
    // its offset as a number().
    PatchText& action(int kind, std::uint64_t length)
    {
        return number(((length - 1) << 2) | static_cast<std::uint64_t>(kind));
    }
    PatchText& bytes(const std::string& text)
    {
        body.insert(body.end(), text.begin(), text.end());
        return *this;
    }
    // Works on a copy, so the body stays without its CRCs. Passing a target other than the one the
    // actions build gives a patch whose own CRC is right and whose target CRC is wrong.
    Bytes finish(const Bytes& source, const Bytes& target) const
    {
        Bytes patch = body;
        patch.resize(patch.size() + 12);
        LittleEndian::put32(patch, patch.size() - 12, crcOf(source));
        LittleEndian::put32(patch, patch.size() - 8, crcOf(target));
        // Has to come last, because this CRC covers everything before it, including the two CRCs
        // just stored.
        LittleEndian::put32(patch, patch.size() - 4, crc32(0, patch.data(), patch.size() - 4));
        return patch;
    }
};

// Puts source, target and patch in a temporary folder, because the codec takes paths for its
// inputs. GoogleTest builds a new fixture for each test, so no files carry over from one to the
// next.
class BpsPatch : public ::testing::Test
{
protected:
    // Also holds the size that makePatch reports to the number of bytes the sink received.
    Bytes make(const Bytes& source, const Bytes& target)
    {
        test::writeBytes(file("source"), source);
        test::writeBytes(file("target"), target);
        MemorySink patch;
        const bps::PatchFacts facts =
            bps::makePatch(file("source").string(), file("target").string(), patch);
        EXPECT_EQ(facts.patchSize, patch.data.size());
        return patch.data;
    }
    // Lets a PatchError through, so an unexpected refusal fails the calling test. Tests that
    // expect one use refusal() or catch it themselves.
    Bytes apply(const Bytes& source, const Bytes& patch, std::uint64_t limit = 1U << 30)
    {
        test::writeBytes(file("source"), source);
        test::writeBytes(file("patch"), patch);
        MemorySink target;
        bps::applyPatch(file("source").string(), file("patch").string(), target, limit);
        return target.data;
    }
    // The refusal of the patch, and whether anything of a target was given out before it.
    struct Refused
    {
        // Stays empty when the patch is accepted, so comparing it with an expected kind fails in
        // that case too.
        std::optional<bps::PatchError::Kind> kind;
        std::string message;
        bool wroteBeforeCheck = false;
    };
    Refused refusal(const Bytes& source, const Bytes& patch)
    {
        test::writeBytes(file("source"), source);
        test::writeBytes(file("patch"), patch);
        MemorySink target;
        Refused refused;
        // Only PatchError is turned into a result; another exception, such as one for a failed
        // file access, leaves this method and fails the test.
        try {
            bps::applyPatch(file("source").string(), file("patch").string(), target, 1U << 30);
        } catch (const bps::PatchError& e) {
            refused.kind = e.kind();
            refused.message = e.what();
        }
        // An empty kind also differs from Damaged, so an accepted patch that gave out bytes sets
        // the flag as well. Bytes given out ahead of a Damaged refusal are not counted here.
        refused.wroteBeforeCheck =
            !target.data.empty() && refused.kind != bps::PatchError::Kind::Damaged;
        return refused;
    }
    // Returns the patch so that callers can also put a limit on its size.
    Bytes roundTrip(const Bytes& source, const Bytes& target)
    {
        const Bytes patch = make(source, target);
        EXPECT_EQ(apply(source, patch), target);
        return patch;
    }
    fs::path file(const char* name) const { return dir.path() / name; }

    test::TempDir dir;
};

TEST(BpsNumbers, EncodeAndDecodeTheFormatsNumbers)
{
    // Seven bits go into each byte, lowest first, and the high bit marks the last one. One is
    // subtracted after each continued byte, so no value has two spellings: 128 leaves 0 in the low
    // bits and 1 above them, the 1 drops to 0, and the bytes are 00 80. The cases sit on both
    // sides of each change of length, such as 127 and 128 or 16511 and 16512.
    const struct
    {
        std::uint64_t value;
        const char* hex;
    } cases[] = {
        {0, "80"},
        {1, "81"},
        {127, "ff"},
        {128, "0080"},
        {129, "0180"},
        {255, "7f80"},
        {16383, "7ffe"},
        {16384, "00ff"},
        {16511, "7fff"},
        {16512, "000080"},
        {2113663, "7f7fff"},
        {2113664, "00000080"},
        {UINT64_MAX, "7f7e7e7e7e7e7e7e7e80"},
    };
    for (const auto& c : cases) {
        Bytes encoded;
        bps::appendNumber(encoded, c.value);
        EXPECT_EQ(encoded, fromHex(c.hex)) << c.value;
        std::size_t at = 0;
        EXPECT_EQ(bps::readNumber(encoded, at), c.value) << c.hex;
        // The position must end just behind the number, since a reader continues from there with
        // the next field.
        EXPECT_EQ(at, encoded.size()) << c.hex;
    }
}

TEST(BpsNumbers, AreRefusedWhenCutShortOrBeyondSixtyFourBits)
{
    // The first three never reach a byte with the high bit set. The other three do, but their
    // value is above the largest 64-bit number, whose encoding ends in 80 at the tenth byte.
    for (const char* hex : {"", "00", "7f7f", "7f7e7e7e7e7e7e7e7e82", "7f7e7e7e7e7e7e7e7f81",
                            "0000000000000000000080"}) {
        const Bytes bytes = fromHex(hex);
        std::size_t at = 0;
        EXPECT_EQ(bps::readNumber(bytes, at), std::nullopt) << hex;
        // A refused number leaves the position where it was.
        EXPECT_EQ(at, 0U) << hex;
    }
}

TEST(Crc32, GivesTheCheckValuesAndTheSameInPiecesAsWhole)
{
    const Bytes check = textBytes("123456789");
    EXPECT_EQ(crcOf(check), 0xCBF43926U);
    EXPECT_EQ(crcOf(textBytes("ABCDEFGH")), 0x68DCB61CU);
    EXPECT_EQ(crcOf({}), 0U);
    // Lengths on both sides of the 64- and 256-byte foldings and their steps, at odd addresses.
    const Bytes data = randomBytes(5000, 7);
    for (const std::size_t length : {1U, 15U, 63U, 64U, 65U, 79U, 80U, 127U, 128U, 255U, 256U, 257U,
                                     304U, 320U, 511U, 512U, 1000U, 4099U}) {
        // Each call starts from the result of the one before, so this chain of single bytes is the
        // reference for the call over the whole length.
        std::uint32_t bytewise = 0;
        for (std::size_t i = 0; i < length; ++i) {
            bytewise = crc32(bytewise, data.data() + 3 + i, 1);
        }
        EXPECT_EQ(crc32(0, data.data() + 3, length), bytewise) << length;
    }
}

TEST_F(BpsPatch, TheVectorCheckedByHandIsMadeAndApplied)
{
    // The vector reads as the magic, 88 88 80 for sizes 8 and 8 and no metadata, then 88, 81 78
    // and 8c for the three actions. The CRCs are little-endian, so 1cb6dc68 is 0x68DCB61C, the
    // source's value in the CRC test above.
    const Bytes source = textBytes("ABCDEFGH");
    const Bytes target = textBytes("ABCxEFGH");
    // SourceRead 3, TargetRead "x", SourceRead 4, then the three CRC-32s.
    const Bytes vector = fromHex("425053318888808881788c1cb6dc689be30d0c24d580cc");
    EXPECT_EQ(make(source, target), vector);
    EXPECT_EQ(apply(source, vector), target);
}

TEST_F(BpsPatch, IdenticalAndEmptyFilesRoundTrip)
{
    const Bytes some = randomBytes(3000, 1);
    // One SourceRead: the header (sizes of two bytes each), a two-byte action, the CRCs.
    EXPECT_EQ(roundTrip(some, some).size(), 4 + 5 + 2 + 12U);
    // With nothing to write there is no action at all, only three one-byte numbers between the
    // magic and the CRCs.
    EXPECT_EQ(roundTrip({}, {}).size(), 4 + 3 + 12U);
    roundTrip({}, some);
    roundTrip(some, {});
}

TEST_F(BpsPatch, MovedAndRepeatedDataBecomeCopies)
{
    // Random data hardly repeats by itself, so a patch within the limits below must have found the
    // matches that each case builds in.
    const Bytes source = randomBytes(300000, 2);
    struct Case
    {
        const char* name;
        Bytes target;
        std::size_t atMost; // bytes of patch
    };
    std::vector<Case> cases;
    {
        // A file moved past the end and grown, one byte of it changed: the old copy stays.
        Bytes target = source;
        target.insert(target.end(), source.begin() + 1000, source.begin() + 21000);
        // The target is 320000 bytes long here, so this changes byte 315000, inside the moved
        // block, and the copy has to be split around it.
        target[target.size() - 5000] ^= 0x40;
        const Bytes grown = randomBytes(40, 3);
        target.insert(target.end(), grown.begin(), grown.end());
        // The limit has to hold the 40 new bytes, which can only be stored as they are, and leaves
        // 80 for everything else.
        cases.push_back({"moved past the end", target, 120});
    }
    {
        // Data moved towards the start, over what was there.
        Bytes target = source;
        std::copy(source.begin() + 200000, source.begin() + 260000, target.begin() + 500);
        cases.push_back({"moved forward", target, 80});
    }
    {
        // A run of one new byte value, and new data written twice.
        Bytes target = source;
        std::fill(target.begin() + 1000, target.begin() + 9000, 0x00);
        const Bytes fresh = randomBytes(3000, 4);
        std::copy(fresh.begin(), fresh.end(), target.begin() + 20000);
        std::copy(fresh.begin(), fresh.end(), target.begin() + 120000);
        // The 3000 fresh bytes may be stored once only; the second block and the run of 8000 zeros
        // have to fit into the other 100 bytes.
        cases.push_back({"runs and repeats", target, 3000 + 100});
    }
    {
        // Scattered one-byte changes, each a TargetRead between SourceReads.
        Bytes target = source;
        // Changes 31 bytes, the last at 17 + 30 * 9973 = 299207. XOR with 0xFF alters a byte
        // whatever its value.
        for (std::size_t at = 17; at < target.size(); at += 9973) {
            target[at] ^= 0xFF;
        }
        // A three-byte SourceRead and a two-byte TargetRead each.
        cases.push_back({"scattered", target, 31 * 5 + 30});
    }
    // Shares nothing with the source, so the limit bounds the overhead on 5000 bytes that must be
    // stored in full.
    cases.push_back({"unrelated", randomBytes(5000, 5), 5000 + 40});
    for (const Case& c : cases) {
        const Bytes patch = roundTrip(source, c.target);
        EXPECT_LE(patch.size(), c.atMost) << c.name;
    }
}

TEST_F(BpsPatch, OverlappingTargetCopiesRepeatWhatTheyRead)
{
    // Too short to supply the data, so the repeats must come from the target itself. The copy of 7
    // starts with only 2 bytes written, so it has to go forward and read bytes that it has just
    // produced.
    const Bytes source = textBytes("xyz");
    // TargetRead "ab", then TargetCopy 7 from 0: "abababab" and one more.
    const Bytes target = textBytes("ababababa");
    const Bytes patch = PatchText{}
                            .number(3)
                            .number(9)
                            .number(0)
                            .action(1, 2)
                            .bytes("ab")
                            .action(3, 7)
                            .number(0)
                            .finish(source, target);
    EXPECT_EQ(apply(source, patch), target);
    // A period longer than the copy's pieces, and copies that go back.
    Bytes longer = randomBytes(5000, 6);
    longer.resize(12000);
    // Going upwards matters: from 10000 on, the loop reads bytes that it wrote itself, which
    // carries the period of 5000 to the end.
    for (std::size_t i = 5000; i < 12000; ++i) {
        longer[i] = longer[i - 5000];
    }
    roundTrip(source, longer);
}

TEST_F(BpsPatch, EveryDamagedPatchIsRefusedAsDamaged)
{
    const Bytes source = textBytes("ABCDEFGH");
    const Bytes target = textBytes("ABCxEFGH");
    const Bytes good = make(source, target);
    // Gives a fresh header for each case: two sizes of 8 and no metadata. The cases that need
    // other sizes spell theirs out.
    const auto header = [] { return PatchText{}.number(8).number(8).number(0); };
    struct Case
    {
        const char* name;
        Bytes patch;
    };
    std::vector<Case> cases;
    // The whole patch is 23 bytes. The lengths kept run from the magic and one size, through the
    // 19 bytes of the smallest possible patch and one less, to a patch without its final byte.
    for (const std::size_t keep : {5U, 11U, 18U, 19U, 22U}) {
        cases.push_back({"cut short", Bytes(good.begin(), good.begin() + keep)});
    }
    {
        Bytes flipped = good;
        flipped[9] ^= 0x01; // the new byte: the patch's own CRC no longer matches
        cases.push_back({"a changed byte", flipped});
        Bytes crc = good;
        crc.back() ^= 0x80;
        cases.push_back({"a wrong patch CRC", crc});
    }
    // The actions build "ABCxEFGH" while the CRC stored is that of "ABCyEFGH". The patch's own CRC
    // matches, so only the finished target can show the difference.
    cases.push_back(
        {"a wrong target CRC", header().action(0, 3).action(1, 1).bytes("x").action(0, 4).finish(
                                   source, textBytes("ABCyEFGH"))});
    // The target size is raised to 9 so that the read fits the target and passes only the end of
    // the 8-byte source.
    cases.push_back(
        {"SourceRead past the source",
         PatchText{}.number(8).number(9).number(0).action(0, 9).finish(source, source)});
    cases.push_back({"an action past the target",
                     header().action(0, 8).action(1, 1).bytes("z").finish(source, target)});
    cases.push_back({"TargetRead past the patch",
                     header().action(0, 3).action(1, 40).bytes("x").finish(source, target)});
    // A copy offset keeps its sign in the lowest bit and the distance above it, so 3 means one
    // back from 0.
    cases.push_back(
        {"SourceCopy before the start", header().action(2, 8).number(3).finish(source, source)});
    // 10 means five forward, and 5 + 4 ends at 9 in a source of 8 bytes.
    cases.push_back(
        {"SourceCopy past the end", header().action(2, 4).number(10).finish(source, source)});
    // 4 means two forward, which is exactly where the output stands after the SourceRead of 2, so
    // the first byte to copy does not exist yet.
    cases.push_back({"TargetCopy of bytes not yet written",
                     header().action(0, 2).action(3, 6).number(4).finish(source, source)});
    cases.push_back({"TargetCopy first", header().action(3, 8).number(0).finish(source, source)});
    cases.push_back({"actions ending early", header().action(0, 7).finish(source, source)});
    cases.push_back({"metadata past the end",
                     PatchText{}.number(8).number(8).number(500).finish(source, target)});
    {
        PatchText huge = header();
        // None of these eleven bytes has the high bit set, so the number is still unfinished when
        // it has already outgrown 64 bits.
        huge.body.insert(huge.body.end(),
                         {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F});
        cases.push_back({"a number past 64 bits", huge.finish(source, target)});
    }
    for (const Case& c : cases) {
        // The right source goes with each patch, so the refusal cannot come from a mismatched
        // image.
        const Refused refused = refusal(source, c.patch);
        EXPECT_EQ(refused.kind, bps::PatchError::Kind::Damaged)
            << c.name << ": " << refused.message;
        EXPECT_TRUE(refused.message.starts_with("is damaged: ")) << c.name;
    }
}

TEST_F(BpsPatch, AnotherImageIsRefusedBeforeAnythingIsWritten)
{
    const Bytes source = textBytes("ABCDEFGH");
    const Bytes patch = make(source, textBytes("ABCxEFGH"));
    // Covers an equal length with other content, a longer file that begins with the right bytes,
    // and an empty one.
    for (const Bytes& other : {textBytes("ABCDEFGX"), textBytes("ABCDEFGHI"), Bytes{}}) {
        const Refused refused = refusal(other, patch);
        EXPECT_EQ(refused.kind, bps::PatchError::Kind::WrongSource) << refused.message;
        EXPECT_TRUE(refused.message.starts_with("is for another image: ")) << refused.message;
        EXPECT_FALSE(refused.wroteBeforeCheck);
    }
    // The message has to name the CRC-32 of the image the patch was made for, here that of
    // "ABCDEFGH".
    EXPECT_NE(refusal(textBytes("ABCDEFGX"), patch).message.find("68DCB61C"), std::string::npos);

    const Refused notBps = refusal(source, textBytes("PATCH0000000000000000000"));
    EXPECT_EQ(notBps.kind, bps::PatchError::Kind::NotBps);
}

TEST_F(BpsPatch, ATargetLargerThanAllowedIsRefusedUnmade)
{
    const Bytes source = textBytes("ABCDEFGH");
    const Bytes patch = make(source, randomBytes(5000, 8));
    test::writeBytes(file("source"), source);
    test::writeBytes(file("patch"), patch);
    MemorySink target;
    // Calls applyPatch directly, since the sink must still be at hand after the exception to show
    // that it stayed empty. The limit of 4999 is one byte less than the target needs.
    try {
        bps::applyPatch(file("source").string(), file("patch").string(), target, 4999);
        ADD_FAILURE() << "the patch was applied";
    } catch (const bps::PatchError& e) {
        EXPECT_EQ(e.kind(), bps::PatchError::Kind::TooLarge);
    }
    EXPECT_TRUE(target.data.empty());
}

TEST_F(BpsPatch, AFailedReadIsReportedWithTheFile)
{
    const Bytes source = randomBytes(4000, 9);
    Bytes target = source;
    target[100] ^= 1;
    test::writeBytes(file("source"), source);
    test::writeBytes(file("target"), target);
    MemorySink patch;
    // Set only after both inputs are written, so that the second read counted is one made by
    // makePatch.
    detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Read, 2, 0, 5});
    EXPECT_THROW(bps::makePatch(file("source").string(), file("target").string(), patch),
                 FileAccessError);
    // The plan outlives the test unless it is cleared. EXPECT_THROW does not leave the test when
    // it fails, so this line is reached either way.
    detail::setFaultPlan(std::nullopt);
}

} // namespace
} // namespace morvane
