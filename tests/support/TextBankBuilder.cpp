/*
 * Turns text into 16-bit character codes, masks them into text banks and packs the banks into a
 * NARC archive that goes into a game image. GameText holds the plain codes by bank number, so a
 * test can still change or move banks; masking happens when archive() runs, and later edits do not
 * reach the bytes it returned. Character lookups share one table, loaded at the first lookup. The
 * bank and archive writers work out the full size first, then fill a zeroed buffer by offset.
 */
#include "TextBankBuilder.h"

#include "GameImages.h"
#include "SpeciesTable.h"
#include "ValueLists.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

namespace morvane::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes little-endian, low byte first, and drops bits above the sixteenth. The buffer must
// already reach past `at + 1`, since nothing here grows it.
void put16(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

const std::unordered_map<std::string, std::uint16_t>& characters()
{
    // Parsed once, on the first call, and shared from then on. A failed open throws out of the
    // initializer, so the next call tries again.
    static const std::unordered_map<std::string, std::uint16_t> table = [] {
        std::ifstream in(MORVANE_CHARACTER_TABLE);
        if (!in) {
            throw std::runtime_error("cannot read the character table " +
                                     std::string(MORVANE_CHARACTER_TABLE));
        }
        std::unordered_map<std::string, std::uint16_t> codes;
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string::npos) {
                continue;
            }
            // The hexadecimal code stands before the tab, the character after it. emplace leaves
            // an existing key alone, which is what makes the first code win for a character listed
            // twice.
            codes.emplace(line.substr(tab + 1),
                          static_cast<std::uint16_t>(std::stoul(line.substr(0, tab), nullptr, 16)));
        }
        return codes;
    }();
    return table;
}

std::size_t utf8Length(unsigned char lead)
{
    // The lead byte gives the length: 0x41 is 1 byte, 0xC3 is 2, 0xE2 is 3, 0xF0 is 4. A
    // continuation byte would count as 2, so callers must pass valid UTF-8 and start on a
    // character boundary.
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

std::string upper(std::string_view text)
{
    std::string out(text);
    // Works byte by byte: in the default "C" locale only ASCII letters change, so the bytes of ♀
    // or ’ pass through. The cast matters because toupper is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return out;
}

// The species names of the US release by national number: capitals, ♀ and ♂, ’.
std::vector<std::string> usSpeciesNames()
{
    // Slot 0 is a placeholder, 1 to 493 are the species and 494 and 495 the two egg entries, which
    // makes 496.
    std::vector<std::string> names(496);
    names[0] = "-----";
    for (const SpeciesEntry& entry : speciesTable()) {
        if (entry.recordNumber < 1 || entry.recordNumber > 493) {
            continue;
        }
        std::string name(entry.name);
        // The Nidoran pair must be tested before the general " (" rule, which would cut both names
        // down to "Nidoran".
        if (name == "Nidoran (f)") {
            name = "Nidoran♀";
        } else if (name == "Nidoran (m)") {
            name = "Nidoran♂";
        } else if (const std::size_t form = name.find(" ("); form != std::string::npos) {
            name.resize(form);
        }
        if (const std::size_t quote = name.find('\''); quote != std::string::npos) {
            name.replace(quote, 1, "’");
        }
        names[static_cast<std::size_t>(entry.recordNumber)] = upper(name);
    }
    names[494] = "EGG";
    names[495] = "BAD EGG";
    return names;
}

std::vector<std::string> texts(std::span<const std::string_view> names)
{
    return {names.begin(), names.end()};
}

// `count` descriptions of two lines, as the description banks hold (same count as a list).
std::vector<Codes> descriptions(std::size_t count)
{
    std::vector<Codes> strings;
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = "Line ";
        line += std::to_string(i);
        Codes codes = codesOf(line);
        codes.push_back(0xE000);
        const Codes second = codesOf("and more");
        codes.insert(codes.end(), second.begin(), second.end());
        strings.push_back(std::move(codes));
    }
    // Slot 1 is replaced by a string with an embedded command, so `count` must be at least 2 or
    // at() throws.
    Codes withCommand = codesOf("Hello ");
    const Codes command = commandCodes(0x0100, {1, 2});
    withCommand.insert(withCommand.end(), command.begin(), command.end());
    strings.at(1) = withCommand;
    return strings;
}

std::uint16_t keyOf(int bank)
{
    // Gives each bank its own key: bank 0 gets 0x001D, bank 2 gets 0x7F53. The multiplier is odd,
    // so keys do not repeat within 65536 banks.
    return static_cast<std::uint16_t>((bank * 0x3F9B + 0x1D) & 0xFFFF);
}

} // namespace

std::uint16_t characterCode(std::string_view character)
{
    const auto found = characters().find(std::string(character));
    if (found == characters().end()) {
        throw std::invalid_argument("no code for \"" + std::string(character) + "\"");
    }
    return found->second; // the table's first line for the character
}

Codes codesOf(std::string_view text)
{
    Codes codes;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Length(static_cast<unsigned char>(text[at]));
        codes.push_back(characterCode(text.substr(at, length)));
        at += length;
    }
    return codes;
}

Codes compressedCodes(std::string_view text)
{
    // Characters enter `pending` from the low bits up, and a unit leaves once 15 bits are there.
    // "LUCAS" is 5 * 9 = 45 bits, exactly three units, so no filled unit follows; two characters
    // are 18 bits, one unit plus 3 bits left over.
    Codes codes{0xF100};
    std::uint32_t pending = 0;
    int count = 0;
    for (std::uint16_t c : codesOf(text)) {
        if (c >= 0x1FF) {
            throw std::invalid_argument("a compressed name holds codes below 0x1FF only");
        }
        pending |= std::uint32_t{c} << count;
        count += 9;
        if (count >= 15) {
            codes.push_back(static_cast<std::uint16_t>(pending & 0x7FFF));
            pending >>= 15;
            count -= 15;
        }
    }
    if (count != 0) {
        // Sets the bits above the `count` pending ones: with 3 bits left holding 101, the unit
        // becomes 0x7FFD.
        codes.push_back(static_cast<std::uint16_t>((pending | (0xFFFFu << count)) & 0x7FFF));
    }
    return codes;
}

Codes commandCodes(std::uint16_t command, const std::vector<std::uint16_t>& arguments)
{
    Codes codes{0xFFFE, command, static_cast<std::uint16_t>(arguments.size())};
    codes.insert(codes.end(), arguments.begin(), arguments.end());
    return codes;
}

std::vector<std::uint8_t> textBank(std::uint16_t key, const std::vector<Codes>& strings)
{
    const std::size_t count = strings.size();
    // A 4-byte header, 8 bytes of offset and length per string, then the strings with one end
    // marker each. Strings of 3 and 5 codes take 4 + 16 + 8 + 12 = 40 bytes and start at 20 and
    // 28.
    std::size_t total = 4 + 8 * count;
    for (const Codes& s : strings) {
        total += 2 * (s.size() + 1);
    }
    Bytes bytes(total, 0);
    put16(bytes, 0, static_cast<std::uint32_t>(count));
    put16(bytes, 2, key);
    std::size_t at = 4 + 8 * count;
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint32_t i = static_cast<std::uint32_t>(n) + 1;
        // The entry mask depends on the bank key and the one-based string number, and repeats its
        // 16 bits in both halves: key 1 and string 1 give 765, so 0x02FD02FD. Unsigned wrap-around
        // is harmless because only the low 16 bits are kept.
        const std::uint32_t half = (i * key * 765u) % 0x10000u;
        const std::uint32_t mask = (half << 16) | half;
        Codes codes = strings[n];
        // Added before the length is taken and the codes are masked, so the marker is counted in
        // the length and masked like any other code.
        codes.push_back(0xFFFF);
        put32(bytes, 4 + 8 * n, static_cast<std::uint32_t>(at) ^ mask);
        put32(bytes, 8 + 8 * n, static_cast<std::uint32_t>(codes.size()) ^ mask);
        // The character mask starts from the string number alone, not the bank key, and moves on
        // with each code: string 1 uses 0x1BD3, then 0x6510.
        std::uint32_t running = (i * 0x91BD3u) % 0x10000u;
        for (std::uint16_t c : codes) {
            put16(bytes, at, (c ^ running) & 0xFFFF);
            running = (running + 0x493Du) % 0x10000u;
            at += 2;
        }
    }
    return bytes;
}

std::vector<std::uint8_t> textBank(std::uint16_t key, const std::vector<std::string>& strings)
{
    std::vector<Codes> codes;
    for (const std::string& s : strings) {
        codes.push_back(codesOf(s));
    }
    return textBank(key, codes);
}

std::vector<std::uint8_t> messageArchive(const std::vector<std::vector<std::uint8_t>>& banks)
{
    const std::size_t count = banks.size();
    // Start and end of each bank relative to the first data byte. The end leaves out the padding,
    // so a reader gets the bank's exact size.
    std::vector<std::pair<std::size_t, std::size_t>> places;
    std::size_t data = 0;
    for (const Bytes& bank : banks) {
        places.emplace_back(data, data + bank.size());
        // Rounds the next start up to a multiple of 4: a first bank of 10 bytes ends at 10 and the
        // second starts at 12.
        data = (data + bank.size() + 3) / 4 * 4;
    }
    // The blocks follow one another without gaps. For two banks the allocation table is 28 bytes
    // at 16, the name table starts at 44, the data block at 60 and its contents at 68.
    const std::size_t fat = 16;
    const std::size_t fatSize = 12 + 8 * count;
    const std::size_t fnt = fat + fatSize;
    const std::size_t gmif = fnt + 16;
    Bytes bytes(gmif + 8 + data, 0);
    const auto magic = [&](std::size_t at, const char* m) { std::copy(m, m + 4, &bytes[at]); };
    magic(0, "NARC");
    put16(bytes, 4, 0xFFFE);
    put16(bytes, 6, 0x0100);
    put32(bytes, 8, static_cast<std::uint32_t>(bytes.size()));
    put16(bytes, 12, 16);
    put16(bytes, 14, 3);
    magic(fat, "BTAF");
    put32(bytes, fat + 4, static_cast<std::uint32_t>(fatSize));
    put16(bytes, fat + 8, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        put32(bytes, fat + 12 + 8 * i, static_cast<std::uint32_t>(places[i].first));
        put32(bytes, fat + 16 + 8 * i, static_cast<std::uint32_t>(places[i].second));
    }
    magic(fnt, "BTNF");
    // The name table holds a root directory and no file names, so members can be found by index
    // only.
    put32(bytes, fnt + 4, 16);
    put32(bytes, fnt + 8, 4);
    put16(bytes, fnt + 14, 1);
    magic(gmif, "GMIF");
    put32(bytes, gmif + 4, static_cast<std::uint32_t>(8 + data));
    for (std::size_t i = 0; i < count; ++i) {
        std::copy(banks[i].begin(), banks[i].end(), &bytes[gmif + 8 + places[i].first]);
    }
    return bytes;
}

GameText::GameText(const Game& game)
{
    switch (game.family) {
    case ListFamily::DiamondPearl:
        bankCount = 624;
        break;
    case ListFamily::Platinum:
        bankCount = 724;
        break;
    case ListFamily::HeartGoldSoulSilver:
        bankCount = 829;
        break;
    }
    const TextBankNumbers& at = game.textBanks;
    setTexts(at.species, usSpeciesNames());
    std::vector<std::string> moves = texts(ValueLists::moves());
    setTexts(at.moves, moves);
    // The upper-case copy goes into the bank right after the list, made from the same strings so
    // that both banks keep the same order and count.
    std::transform(moves.begin(), moves.end(), moves.begin(), upper);
    setTexts(at.moves + 1, moves);
    std::vector<std::string> abilities = texts(game.abilities);
    abilities[0] = std::string(1, '-'); // the bank's empty slot
    setTexts(at.abilities, abilities);
    std::transform(abilities.begin(), abilities.end(), abilities.begin(), upper);
    setTexts(at.abilities + 1, abilities);
    std::vector<std::string> items = texts(game.items);
    // Matches whole entries only; an item that merely contains these words keeps its spelling.
    std::replace(items.begin(), items.end(), std::string("Poke Ball"), std::string("Poké Ball"));
    setTexts(at.items, items);

    // Decoys of the lists' counts a few banks before each list.
    banks[at.species - 3] = descriptions(496);
    banks[at.moves - 4] = descriptions(468);
    banks[at.abilities - 3] = descriptions(124);
    banks[at.items - 2] = descriptions(game.items.size());

    // A trainer-name bank: a compressed name, and ｚ under both of its codes.
    banks[kCompressedNameBank] = {
        codesOf("-"), compressedCodes("LUCAS"), codesOf("ROWAN"), {0x00DF, 0x00F5, 0x0189}};
}

void GameText::setTexts(int bank, const std::vector<std::string>& strings)
{
    // Replaces the bank's whole contents, creating it if needed. A character the table lacks
    // throws partway and leaves the strings encoded before it.
    std::vector<Codes>& codes = banks[bank];
    codes.clear();
    for (const std::string& s : strings) {
        codes.push_back(codesOf(s));
    }
}

void GameText::move(int from, int to)
{
    // at() throws if `from` holds no bank. The two numbers must differ, because the erase would
    // otherwise drop the bank just written.
    banks[to] = banks.at(from);
    banks.erase(from);
}

std::vector<std::uint8_t> GameText::archive() const
{
    std::vector<Bytes> all;
    // Each number below bankCount yields a member, an empty bank where the map has none, so member
    // index and bank number stay equal. Map entries at or past bankCount are left out. The key
    // follows the number, so a moved bank is masked differently.
    for (int number = 0; number < bankCount; ++number) {
        const auto found = banks.find(number);
        all.push_back(
            textBank(keyOf(number), found == banks.end() ? std::vector<Codes>{} : found->second));
    }
    return messageArchive(all);
}

NdsImageBuilder gameImageWithText(const Game& game, const GameText& text,
                                  std::vector<std::uint8_t> speciesArchive)
{
    NdsImageBuilder image =
        speciesArchive.empty() ? gameImage(game) : gameImage(game, std::move(speciesArchive));
    if (game.family != ListFamily::DiamondPearl) {
        GameText decoy(morvane::game(GameId::Diamond));
        // Replaces one bank of an otherwise complete Diamond archive, keeping the 496 entries of a
        // species list.
        decoy.setTexts(362, std::vector<std::string>(496, "DECOY"));
        image.file(game.family == ListFamily::Platinum ? "msgdata/msg.narc" : "pbr/msg.narc",
                   decoy.archive());
    }
    image.file(std::string(game.textPath), text.archive());
    return image;
}

} // namespace morvane::test
