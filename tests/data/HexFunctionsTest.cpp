/*
 * Pins down the routines that read and write bytes and little-endian words in a file at 1-based
 * positions, and those that turn numbers into hex or binary text and back. The file tests write a
 * few known bytes, call a routine by path and read the whole file back, so a stray change to a
 * neighbouring byte shows too. Refused calls are checked through FileAccessError, captured by
 * errorOf with its path, position and reason. The conversion tests need no file and expect
 * standard exceptions for bad input.
 */
#include "HexFunctions.h"

#include "NarcFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace morvane {
namespace {

using namespace HexFunctions;
using test::readAll;
using test::TempDir;

// The error a call raises; empty (and the test failed) when it raises none.
std::optional<FileAccessError> errorOf(const std::function<void()>& call)
{
    // An exception of another type is not caught here; it leaves the test, and gtest reports it as
    // a failure.
    try {
        call();
    } catch (const FileAccessError& error) {
        return error;
    }
    // ADD_FAILURE marks the test failed without leaving it, so callers still get nullopt and must
    // ASSERT on the result before they dereference it.
    ADD_FAILURE() << "the call raised no FileAccessError";
    return std::nullopt;
}

class HexFunctionsFile : public ::testing::Test
{
protected:
    // A small file of known bytes; positions in the tests are 1-based like the routines'.
    std::string makeFile(const std::vector<std::uint8_t>& bytes, const char* name = "data.bin")
    {
        // With the same name a second call replaces the file, which the tests rely on to start
        // over or to change it between two reads.
        const auto file = dir.path() / name;
        test::writeBytes(file, bytes);
        return file.string();
    }

    TempDir dir;
};

TEST_F(HexFunctionsFile, ReadsBytesAtOneBasedPositionsAndZeroPastTheEnd)
{
    const std::string path = makeFile({0x12, 0xFF, 0x00, 0x80});
    struct Case
    {
        std::int32_t position;
        int expected;
    };
    // Byte 4 is the last; 5 is just past the end and 4105 far past it, and both read as 0, the
    // same result as the real zero at position 3.
    for (const Case c :
         {Case{1, 0x12}, Case{2, 0xFF}, Case{3, 0x00}, Case{4, 0x80}, Case{5, 0}, Case{4105, 0}}) {
        EXPECT_EQ(ReadByte(path, c.position), c.expected) << "position " << c.position;
    }
}

TEST_F(HexFunctionsFile, ReadsWordsLittleEndian)
{
    const std::string path = makeFile({0x34, 0x12, 0xFF, 0xFF, 0xD0});
    struct Case
    {
        std::int32_t position;
        int expected;
    };
    // The last case straddles the end: the missing high byte reads as 0.
    for (const Case c :
         {Case{1, 4660}, Case{2, 0xFF12}, Case{3, 65535}, Case{5, 0xD0}, Case{6, 0}}) {
        EXPECT_EQ(ReadWord(path, c.position), c.expected) << "position " << c.position;
    }
}

TEST_F(HexFunctionsFile, WriteByteReducesTheValueModulo256AndTouchesOnlyItsByte)
{
    struct Case
    {
        const char* text;
        std::uint8_t expected;
    };
    // 300 - 256 = 44 = 0x2C, and -1 wraps to 255. Both ends of the 32-bit range are still
    // accepted: -2147483648 is a multiple of 256 and gives 0, 2147483647 ends in 0xFF.
    for (const Case c : {Case{"0", 0x00}, Case{"45", 0x2D}, Case{"255", 0xFF}, Case{"256", 0x00},
                         Case{"300", 0x2C}, Case{"-1", 0xFF}, Case{"-256", 0x00},
                         Case{"-2147483648", 0x00}, Case{"2147483647", 0xFF}, Case{"007", 0x07}}) {
        const std::string path = makeFile({0xAA, 0xBB, 0xCC});
        WriteByte(path, 2, c.text);
        EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{0xAA, c.expected, 0xCC}))
            << "text " << c.text;
    }
}

TEST_F(HexFunctionsFile, WriteWordStoresLowByteFirstModulo65536)
{
    struct Case
    {
        const char* text;
        std::uint8_t low;
        std::uint8_t high;
    };
    // 70000 - 65536 = 4464 = 0x1170, stored as 0x70 then 0x11; 464 = 0x01D0 is stored as 0xD0 then
    // 0x01.
    for (const Case c :
         {Case{"464", 0xD0, 0x01}, Case{"65536", 0x00, 0x00}, Case{"65535", 0xFF, 0xFF},
          Case{"-1", 0xFF, 0xFF}, Case{"70000", 0x70, 0x11}, Case{"4660", 0x34, 0x12}}) {
        const std::string path = makeFile({0xAA, 0xBB, 0xCC, 0xDD});
        WriteWord(path, 2, c.text);
        EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{0xAA, c.low, c.high, 0xDD}))
            << "text " << c.text;
        EXPECT_EQ(ReadWord(path, 2), c.low + 256 * c.high);
    }
}

TEST_F(HexFunctionsFile, WritingPastTheEndExtendsTheFileWithZeros)
{
    const std::string path = makeFile({0x01, 0x02});
    // The file ends at byte 2, so positions 3 and 4 are filled with zeros and the 9 lands at 5.
    WriteByte(path, 5, "9");
    EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{0x01, 0x02, 0x00, 0x00, 0x09}));
    WriteWord(path, 6, "513");
    EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{0x01, 0x02, 0x00, 0x00, 0x09, 0x01, 0x02}));
}

TEST_F(HexFunctionsFile, EachCallSeesChangesMadeBetweenCalls)
{
    // Nothing is cached: a change made behind the routines' back shows in the next read.
    const std::string path = makeFile({0x05});
    EXPECT_EQ(ReadByte(path, 1), 5);
    makeFile({0x06});
    EXPECT_EQ(ReadByte(path, 1), 6);
    WriteByte(path, 1, "7");
    EXPECT_EQ(ReadByte(path, 1), 7);
}

TEST_F(HexFunctionsFile, MissingFileThrowsAndIsNeverCreated)
{
    const std::string path = (dir.path() / "personal.narc").string();
    // Both reads count as failures here, unlike a read past the end of an existing file, which
    // gives 0 for the same position 4105.
    const std::vector<std::function<void()>> calls{
        [&] { ReadByte(path, 4105); }, [&] { ReadWord(path, 4105); },
        [&] { WriteByte(path, 4105, "1"); }, [&] { WriteWord(path, 4105, "1"); }};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto error = errorOf(calls[i]);
        ASSERT_TRUE(error) << "call " << i;
        EXPECT_EQ(error->path(), path);
        EXPECT_EQ(error->position(), 4105);
        EXPECT_NE(error->reason().find("No such file"), std::string::npos) << error->reason();
        // Checked after each call, since a plain output stream would create the file when it opens
        // it.
        EXPECT_FALSE(std::filesystem::exists(path)) << "call " << i << " created the file";
    }
}

TEST_F(HexFunctionsFile, MessageNamesPathPositionAndReason)
{
    const std::string path = (dir.path() / "gone.narc").string();
    const auto error = errorOf([&] { WriteByte(path, 4105, "1"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(std::string(error->what()),
              path + ": cannot open for writing at position 4105: No such file or directory");
}

TEST_F(HexFunctionsFile, DirectoryThrowsForReadAndWrite)
{
    // On Linux a directory can be opened for reading and only the read itself fails, so a check of
    // the open alone would not be enough for the first two calls.
    const std::string path = dir.path().string();
    EXPECT_THROW(ReadByte(path, 1), FileAccessError);
    EXPECT_THROW(ReadWord(path, 1), FileAccessError);
    EXPECT_THROW(WriteByte(path, 1, "1"), FileAccessError);
    EXPECT_THROW(WriteWord(path, 1, "1"), FileAccessError);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(HexFunctionsFile, ValueTextThatIsNotAWholeNumberThrowsAndLeavesTheFileAlone)
{
    const std::string path = makeFile({0xAA, 0xBB, 0xCC});
    // The last three are whole numbers outside the 32-bit range, starting one above 2147483647 and
    // one below -2147483648: they are refused, not wrapped, whereas values inside the range are
    // reduced modulo 256 or 65536. The only sign accepted is a single leading minus, and spaces
    // are not skipped.
    for (const char* text : {"", "-", "abc", "12a", " 5", "5 ", "+5", "1.5", "1e3", "--1",
                             "2147483648", "-2147483649", "99999999999999999999"}) {
        for (const bool word : {false, true}) {
            const auto error =
                errorOf([&] { word ? WriteWord(path, 2, text) : WriteByte(path, 2, text); });
            ASSERT_TRUE(error) << "text \"" << text << "\" was accepted";
            EXPECT_EQ(error->path(), path);
            EXPECT_EQ(error->position(), 2);
            EXPECT_NE(std::string(error->what()).find('"' + std::string(text) + '"'),
                      std::string::npos)
                << error->what();
        }
    }
    // Compared once after the loop: since no call may write, a stray byte from one of them shows
    // here.
    EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC}));
}

TEST_F(HexFunctionsFile, PositionBelowOneThrows)
{
    const std::string path = makeFile({0x01});
    for (const std::int32_t position : {0, -1}) {
        EXPECT_THROW(ReadByte(path, position), FileAccessError);
        EXPECT_THROW(WriteByte(path, position, "1"), FileAccessError);
    }
    EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{0x01}));
}

class ReadOnlyFile : public HexFunctionsFile
{
protected:
    void SetUp() override
    {
        path = makeFile({0x34, 0x12});
        std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    }

    std::string path;
};

TEST_F(ReadOnlyFile, CanBeRead)
{
    EXPECT_EQ(ReadByte(path, 1), 0x34);
    EXPECT_EQ(ReadWord(path, 1), 4660);
}

TEST_F(ReadOnlyFile, RefusesWritesAndStaysUnchanged)
{
#ifndef _WIN32
    // Root passes over permission bits, so the write would succeed and the test would fail for the
    // wrong reason. geteuid comes from unistd.h, which is left out on Windows together with this
    // check.
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root: file permissions do not stop a write";
    }
#endif
    const auto error = errorOf([&] { WriteByte(path, 1, "0"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(std::string(error->what()),
              path + ": cannot open for writing at position 1: Permission denied");
    EXPECT_THROW(WriteWord(path, 1, "0"), FileAccessError);
    EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{0x34, 0x12}));
}

TEST(HexFunctionsDevice, RefusedWriteThrows)
{
    // /dev/full opens for writing but refuses every byte: the failure must not be lost
    // in the stream's buffer.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    EXPECT_THROW(WriteByte("/dev/full", 1, "1"), FileAccessError);
    EXPECT_THROW(WriteWord("/dev/full", 1, "1"), FileAccessError);
}

TEST(HexFunctionsConversion, HexPadKeepsTheLastDigits)
{
    struct Case
    {
        std::int32_t value;
        int width;
        const char* expected;
    };
    // 4660 is 0x1234: width 2 cuts it to the last digits 34, width 6 fills it up to 001234. A
    // negative value is shown as its 32-bit two's complement, so -1 is FFFFFFFF and, at width 2,
    // FF.
    for (const Case c :
         {Case{10, 2, "0A"}, Case{255, 2, "FF"}, Case{0, 2, "00"}, Case{4660, 2, "34"},
          Case{4660, 4, "1234"}, Case{4660, 6, "001234"}, Case{-1, 2, "FF"},
          Case{-1, 8, "FFFFFFFF"}, Case{171, 10, "00000000AB"}, Case{5, 0, ""}}) {
        EXPECT_EQ(HexPad(c.value, c.width), c.expected) << c.value << ", " << c.width;
    }
}

TEST(HexFunctionsConversion, BinaryStringsOfKnownValues)
{
    struct Case
    {
        std::int32_t value;
        const char* bits;
    };
    for (const Case c :
         {Case{0, "0"}, Case{1, "1"}, Case{6, "110"}, Case{255, "11111111"}, Case{256, "100000000"},
          Case{4095, "111111111111"}, Case{2147483647, "1111111111111111111111111111111"}}) {
        EXPECT_EQ(ToBinaryString(c.value), c.bits) << c.value;
        EXPECT_EQ(FromBinaryString(c.bits), c.value) << c.bits;
    }
    EXPECT_EQ(FromBinaryString(""), 0);
    EXPECT_EQ(FromBinaryString("00000101"), 5);
    // Leading zeros do not count towards the limit: this text has more than 32 digits yet is worth
    // 3, while 32 ones are out of range in the last test.
    EXPECT_EQ(FromBinaryString("000000000000000000000000000000000000000011"), 3);
}

TEST(HexFunctionsConversion, BinaryRoundTripOverTheTwelveBitRange)
{
    // The packed fields use at most 12 bits; every value must survive the trip, also with
    // the zero padding callers put in front.
    for (std::int32_t value = 0; value < 4096; ++value) {
        const std::string bits = ToBinaryString(value);
        ASSERT_TRUE(bits == "0" || bits.front() == '1') << bits;
        // The min keeps the subtraction from wrapping round in std::size_t if the text were longer
        // than 12. For 5 the bits are 101, so nine zeros go in front.
        ASSERT_EQ(
            FromBinaryString(std::string(12 - std::min<std::size_t>(12, bits.size()), '0') + bits),
            value);
    }
}

TEST(HexFunctionsConversion, InvalidInputIsRefused)
{
    EXPECT_THROW(ToBinaryString(-1), std::invalid_argument);
    EXPECT_THROW(FromBinaryString("102"), std::invalid_argument);
    EXPECT_THROW(FromBinaryString(" 1"), std::invalid_argument);
    // 32 ones would be 4294967295, more than a std::int32_t holds; the digits themselves are
    // valid, so the exception differs from the one for bad text.
    EXPECT_THROW(FromBinaryString(std::string(32, '1')), std::out_of_range);
}

} // namespace
} // namespace morvane
