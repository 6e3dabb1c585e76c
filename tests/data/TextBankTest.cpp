/*
 * Checks that text banks survive decoding and encoding byte for byte, and that damaged banks and
 * unencodable texts are refused with a reason. Fixture banks are built in memory, decoded into
 * strings that hold both raw codes and readable text, and then encoded again. Banks are written
 * back whole with encodeBank, while encodeText turns a single text into codes. The character table
 * under both directions has its own test at the end.
 */
#include "TextBank.h"

#include "CharacterTable.h"
#include "CountingSource.h"
#include "Games.h"
#include "LittleEndian.h"
#include "MemoryByteSource.h"
#include "NarcArchive.h"
#include "TextBankBuilder.h"

#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Codes;

Bytes fromHex(std::string_view hex)
{
    Bytes bytes;
    // Two digits make one byte; a lone last digit would be dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// The names of Diamond's species bank (362) as the US release holds them.
std::vector<std::string> diamondSpeciesNames()
{
    // Kept in a named variable because the loop below walks a bank inside it.
    const test::GameText text(game(GameId::Diamond));
    std::vector<std::string> names;
    for (const Codes& codes : text.banks.at(362)) {
        std::string name;
        for (std::uint16_t code : codes) {
            // The dereference needs every code to have a table entry. The fixture's codes carry no
            // end mark here, and 0xFFFF would have no text.
            name += *CharacterTable::text(code);
        }
        names.push_back(name);
    }
    return names;
}

// Adds the end mark that decoded strings and encodeText results carry but the fixture's code lists
// leave out.
Codes withEnd(Codes codes)
{
    codes.push_back(0xFFFF);
    return codes;
}

TEST(TextBank, DecodesTheKnownBytesOfDiamondsSpeciesBank)
{
    // The first 64 bytes of the retail bank: its header and the first entries of its table.
    const Bytes known = fromHex("f0012c78f8147c1b7a1b7c1b6839f836f236f836d05d74527c5274524462f06d"
                                "f96df06daa866c8967896c8934abe8a4e3a4e8a496cf64c06ec064c0e6cbe0db");
    // The header f001 2c78 is the count 0x01F0 = 496 and the key 0x782C, low byte first. Entry 1
    // is masked with 765 * 0x782C cut to 16 bits, 0x1B7C in both halves: the offset unmasks to
    // 0x0F84 = 3972, just behind the table (4 + 496 * 8), and the length to 6, five dashes and the
    // end mark.
    const Bytes bank = test::textBank(0x782C, diamondSpeciesNames());
    ASSERT_GE(bank.size(), known.size());
    EXPECT_EQ(Bytes(bank.begin(), bank.begin() + 64), known);

    const Checked<TextBank> decoded = decodeBank(bank);
    ASSERT_TRUE(decoded) << decoded.reason();
    EXPECT_EQ(decoded->key, 0x782C);
    ASSERT_EQ(decoded->strings.size(), 496u);
    // Parentheses, not braces: five copies of 0x01BE rather than a list of two codes.
    EXPECT_EQ(decoded->strings[0].codes, withEnd(Codes(5, 0x01BE)));
    EXPECT_EQ(decoded->strings[0].text, "-----");
    EXPECT_EQ(decoded->strings[1].codes,
              withEnd({0x012C, 0x013F, 0x0136, 0x012C, 0x012B, 0x013D, 0x012B, 0x013F, 0x013C}));
    EXPECT_EQ(decoded->strings[1].text, "BULBASAUR");
    EXPECT_EQ(decoded->strings[29].text, "NIDORAN♀");
    EXPECT_EQ(decoded->strings[83].text, "FARFETCH’D");
    EXPECT_EQ(encodeBank(*decoded), bank);
}

// Every bank of every game's fixture archive: decoded, then encoded again, is the same bytes;
// and each string's text encodes to the codes it was read from, but where it used the second
// code of a character that has two.
TEST(TextBank, EveryFixtureBankRoundTrips)
{
    for (const Game& g : allGames()) {
        const Bytes archive = test::GameText(g).archive();
        MemoryByteSource source(archive);
        const auto members = readNarcMembers(source, 0, static_cast<std::int64_t>(archive.size()));
        ASSERT_TRUE(members) << members.reason();
        int strings = 0;
        for (const NarcMember& member : *members) {
            const Bytes bytes(archive.begin() + member.start, archive.begin() + member.end);
            const Checked<TextBank> bank = decodeBank(bytes);
            ASSERT_TRUE(bank) << g.name << ": " << bank.reason();
            EXPECT_EQ(encodeBank(*bank), bytes) << g.name;
            for (const BankString& s : bank->strings) {
                ++strings;
                const auto codes = encodeText(s.text, s.compressed);
                ASSERT_TRUE(codes) << s.text << ": " << codes.reason();
                // 0x00DF and 0x00F5 both read as the same wide z, and encodeText picks 0x00DF. The
                // codes must therefore differ exactly when the string held 0x00F5, and match
                // otherwise.
                const bool secondZ =
                    std::find(s.codes.begin(), s.codes.end(), 0x00F5) != s.codes.end();
                EXPECT_EQ(*codes == s.codes, !secondZ) << s.text;
            }
        }
        // Keeps the test from passing on an archive whose loops had little or nothing to check.
        EXPECT_GT(strings, 2000) << g.name;
    }
}

TEST(TextBank, DecodesCompressedNamesCommandsBreaksAndUnknownCodes)
{
    // Compressed text packs nine bits per character into 15-bit units. Five characters fill three
    // units exactly, while the single "A" leaves six bits of its unit over, so both the full and
    // the partly filled last unit are covered.
    const Codes lucas = test::compressedCodes("LUCAS");
    const Codes odd = test::compressedCodes("BARRY"); // 5 characters: 45 bits, three units
    const Codes one = test::compressedCodes("A");
    Codes command = test::codesOf("Hi ");
    const Codes cmd = test::commandCodes(0x0123, {1, 2});
    command.insert(command.end(), cmd.begin(), cmd.end());
    const Codes bare = test::commandCodes(0x0200, {});
    Codes lines = test::codesOf("Up");
    lines.push_back(0xE000);
    lines.push_back(0x25BC);
    lines.push_back(0x25BD);
    const Bytes bank = test::textBank(
        0x1234,
        std::vector<Codes>{
            lucas, odd, one, command, bare, lines, {0x01E3, 0x0000, 0xF100}, {0x00DF, 0x00F5}, {}});
    const Checked<TextBank> decoded = decodeBank(bank);
    ASSERT_TRUE(decoded) << decoded.reason();
    const auto& s = decoded->strings;
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s[0].text, "LUCAS");
    EXPECT_TRUE(s[0].compressed);
    EXPECT_EQ(s[1].text, "BARRY");
    EXPECT_EQ(s[2].text, "A");
    EXPECT_EQ(s[3].text, "Hi {cmd 0x0123 1,2}");
    EXPECT_FALSE(s[3].isSingleLine());
    EXPECT_EQ(s[4].text, "{cmd 0x0200}");
    EXPECT_EQ(s[5].text, "Up\\n\\r\\f");
    EXPECT_FALSE(s[5].isSingleLine());
    EXPECT_EQ(s[6].text, "\\x01E3\\x0000\\xF100"); // not in the table: kept, visibly
    EXPECT_EQ(s[7].text, "ｚｚ");
    EXPECT_EQ(s[8].text, "");
    EXPECT_TRUE(s[0].isSingleLine() && s[7].isSingleLine());
    // String 7 shows that the bank is written from the kept codes, not from the text: its text
    // alone would give 0x00DF twice and lose the 0x00F5.
    EXPECT_EQ(encodeBank(*decoded), bank);

    // The encoder, from the texts alone.
    EXPECT_EQ(*encodeText("LUCAS", true), withEnd(lucas));
    EXPECT_EQ(*encodeText("BARRY", true), withEnd(odd));
    EXPECT_EQ(*encodeText("A", true), withEnd(one));
    EXPECT_EQ(*encodeText(s[3].text), withEnd(command));
    EXPECT_EQ(*encodeText(s[4].text), withEnd(bare));
    EXPECT_EQ(*encodeText(s[5].text), withEnd(lines));
    EXPECT_EQ(*encodeText(s[6].text), withEnd({0x01E3, 0x0000, 0xF100}));
    EXPECT_EQ(*encodeText("ｚｚ"), withEnd({0x00DF, 0x00DF})); // one code per character
}

TEST(TextBank, AccentedAndJapaneseNamesGoThroughTheTable)
{
    const std::vector<std::string> names{"Bulbizarre", "Évoli",    "Ptéra",
                                         "Nidoran♀",   "M. Mime",  "フシギダネ",
                                         "ピカチュウ", "ニョロモ", "Ｚ"};
    const Bytes bank = test::textBank(0x0BAD, names);
    const Checked<TextBank> decoded = decodeBank(bank);
    ASSERT_TRUE(decoded) << decoded.reason();
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(decoded->strings[i].text, names[i]);
        EXPECT_EQ(*encodeText(names[i]), decoded->strings[i].codes) << names[i];
    }
}

struct BankDamage
{
    std::string what;
    std::function<void(Bytes&)> damage;
    std::string reasonPart;
};
// Lets GoogleTest print a failing parameter by its description. It has to stay in the namespace of
// BankDamage to be found.
std::ostream& operator<<(std::ostream& out, const BankDamage& d)
{
    return out << d.what;
}

class DamagedBank : public testing::TestWithParam<BankDamage>
{};

// The key of entry i (from 1) of a bank with key 0x1111, both halves.
std::uint32_t entryKey(std::uint32_t i)
{
    // For i = 1, 765 * 4369 = 3342285, whose low 16 bits are 0xFFCD, so the result is 0xFFCDFFCD.
    // The mask is applied with XOR, so storing value ^ entryKey(i) makes the decoder read back
    // value.
    const std::uint32_t k = (765u * i * 0x1111u) & 0xFFFF;
    return k | (k << 16);
}

TEST_P(DamagedBank, IsRefusedWithTheReason)
{
    // The bank is 56 bytes long, which the cases rely on: dropping one byte cuts only THREE (44 to
    // 56), and a length of 3 for ONE leaves out just its end mark.
    Bytes bank = test::textBank(0x1111, std::vector<std::string>{"ONE", "TWO", "THREE"});
    GetParam().damage(bank);
    const Checked<TextBank> decoded = decodeBank(bank);
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.reason().find(GetParam().reasonPart), std::string::npos) << decoded.reason();
}

// The bank: header 4, table 24 (to 28), ONE at 28 (4 codes), TWO at 36, THREE at 44 (6 codes).
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedBank,
    testing::Values(BankDamage{"empty", [](Bytes& b) { b.clear(); }, "cut short"},
                    BankDamage{"header cut", [](Bytes& b) { b.resize(3); }, "cut short"},
                    BankDamage{"table past the end", [](Bytes& b) { b.resize(20); },
                               "3 strings need a table of 28 bytes"},
                    BankDamage{"count too large", [](Bytes& b) { LittleEndian::put16(b, 0, 900); },
                               "900 strings need a table"},
                    BankDamage{"string past the end", [](Bytes& b) { b.pop_back(); },
                               "string 2 lies at bytes 44 to 56, past the bank's end"},
                    BankDamage{"length far too large",
                               [](Bytes& b) {
                                   // The length field of string 1: past the header, one entry of 8
                                   // bytes and the 4-byte offset. Strings count from 0 but keys
                                   // from 1, hence entryKey(2). Doubled to bytes and added to 36,
                                   // this length passes 32 bits; an end computed in 32 bits would
                                   // wrap to 34 and seem to lie inside the bank.
                                   LittleEndian::put32(b, 4 + 8 * 1 + 4, 0x7FFFFFFF ^ entryKey(2));
                               },
                               "string 1 lies at bytes 36"},
                    BankDamage{"offset inside the table",
                               [](Bytes& b) { LittleEndian::put32(b, 4, 8 ^ entryKey(1)); },
                               "inside the bank's table"},
                    BankDamage{"no end marker",
                               [](Bytes& b) { LittleEndian::put32(b, 4 + 4, 3 ^ entryKey(1)); },
                               "string 0 has no end marker"},
                    BankDamage{
                        "command past the end",
                        [](Bytes& b) {
                            // String 0 becomes FFFE 0001 0009 FFFF: nine arguments that are not
                            // there.
                            const std::uint16_t codes[] = {0xFFFE, 0x0001, 0x0009, 0xFFFF};
                            // Codes have a running key of their own that does not depend on the
                            // bank's key. It starts at 596947 times the string's number from 1,
                            // here 7123 after the cut to 16 bits, and grows by 18749 per code:
                            // 7123, 25872, 44621, 63370.
                            std::uint16_t key = (596947u * 1) & 0xFFFF;
                            for (std::size_t j = 0; j < 4; ++j) {
                                LittleEndian::put16(b, 28 + 2 * j, codes[j] ^ key);
                                key = static_cast<std::uint16_t>(key + 18749);
                            }
                        },
                        "string 0 has a command at character 0 that runs past the string's end"}),
    [](const testing::TestParamInfo<BankDamage>& info) { return test::caseName(info.param.what); });

TEST(TextBank, EncodingRefusesWhatTheGameCannotHold)
{
    // The flag asks for compression. The Hangul syllable is in the table, but its code 0x0D65 does
    // not fit in nine bits, and a command cannot be packed either. Among the uncompressed texts,
    // \xFFFF is refused because it is the end mark, and 70000 because an argument has 16 bits.
    const std::vector<std::pair<std::string, bool>> refused{{"smile 😀", false},
                                                            {"\\q", false},
                                                            {"\\x12", false},
                                                            {"\\xFFFF", false},
                                                            {"{cmd 12}", false},
                                                            {"{cmd 0x0001 1,,2}", false},
                                                            {"{cmd 0x0001 70000}", false},
                                                            {"{cmd 0x0001", false},
                                                            {"쬬", true},
                                                            {"A{cmd 0x0001}", true}};
    for (const auto& [text, compressed] : refused) {
        const auto codes = encodeText(text, compressed);
        EXPECT_FALSE(codes) << text;
        EXPECT_FALSE(codes.reason().empty());
    }
    // An empty text is valid and becomes the end mark alone.
    EXPECT_EQ(*encodeText(""), Codes{0xFFFF});
}

TEST(CharacterTable, HoldsTheWholeTableFile)
{
    EXPECT_EQ(CharacterTable::size(), 2876u);
    EXPECT_EQ(CharacterTable::text(0x0001), "　");
    EXPECT_EQ(CharacterTable::text(0x01DE), " ");
    EXPECT_EQ(CharacterTable::text(0xE000), "\\n");
    EXPECT_EQ(CharacterTable::text(0x0D65), "쬬");
    // A code without an entry gives an empty result, which the decoder turns into a visible \x
    // escape. 0xFFFF has none because it ends a string.
    EXPECT_FALSE(CharacterTable::text(0x01E3));
    EXPECT_FALSE(CharacterTable::text(0xFFFF));
    // match reads one entry from the front of the text and ignores what follows. Its length tells
    // how far to move on: 2 for the backslash and the n.
    EXPECT_EQ(CharacterTable::match("ｚa")->code, 0x00DF);
    EXPECT_EQ(CharacterTable::match("\\nX")->length, 2u);
    EXPECT_FALSE(CharacterTable::match("😀"));
}

} // namespace
} // namespace morvane
