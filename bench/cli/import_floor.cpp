// The floor for `morvane-cli import FILE IN.csv`: the least a program can do to apply an export's
// CSV (one cell per TM/HM group) to a lone species file. It finds the records (resolveSource),
// reads them in one read, parses the CSV, resolves each column once to the bytes it sets, and
// writes each changed record once (one pwrite each, one fsync), with none of the tool's checks,
// messages or other layers.
// Usage: import_floor FILE IN.csv
#include "Games.h"
#include "RecordLayout.h"
#include "SpeciesSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace morvane;

// Walks the text one character at a time, with quoted telling whether commas and line breaks are
// data or separators. The cells of a,"b,""c""" are a and b,"c".
std::vector<std::vector<std::string>> parseCsv(const std::string& text)
{
    // Starting with one empty row means rows.back() is valid from the first character on.
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes in a row inside a quoted cell stand for one, and the second is skipped so
            // that it does not close the cell.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(cell));
            // The string has just been moved from, so it is cleared to be surely empty before the
            // next cell.
            cell.clear();
        } else if (c == '\n') {
            rows.back().push_back(std::move(cell));
            cell.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            cell += c;
        }
    }
    // A newline opens the next row at once, so after the last one an empty row remains and is
    // removed. Empty text therefore gives no rows at all.
    if (rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

// What a column sets in the record.
enum class Set
{
    Ignore,
    // Finds the record a row belongs to; it sets nothing.
    Position,
    Byte,        // at offset
    Word,        // little-endian, at offset
    EffortValue, // 2 bits at `bit` of the word at 10
    Genderless,
    Gender,
    HatchSteps,
    EggGroup,
    Color,
    Machines, // first flag in `bit`
};

// Where a header's cells go. The meaning of bit depends on set: a shift inside the word for
// EffortValue, the number of the group's first flag for Machines.
struct Column
{
    Set set = Set::Ignore;
    int offset = 0;
    int bit = 0;
};

// Turns a header name into its target, so rows need no name comparisons. "effortValues.speed" is
// stat 3 and gives the word at 10 with shift 6. The order of stats has to match the order of the
// bytes in the record.
Column columnOf(const std::string& name)
{
    static const char* const stats[6] = {"hp",    "attack",   "defense",
                                         "speed", "spAttack", "spDefense"};
    for (int s = 0; s < 6; ++s) {
        if (name == std::string("baseStats.") + stats[s]) {
            return {Set::Byte, s};
        }
        if (name == std::string("effortValues.") + stats[s]) {
            return {Set::EffortValue, 10, 2 * s};
        }
    }
    struct Named
    {
        const char* name;
        Column column;
    };
    static const Named named[] = {
        {"position", {Set::Position}},
        {"types.0.index", {Set::Byte, 6}},
        {"types.1.index", {Set::Byte, 7}},
        {"catchRate", {Set::Byte, 8}},
        {"baseExp", {Set::Byte, 9}},
        {"heldItems.0.index", {Set::Word, 12}},
        {"heldItems.1.index", {Set::Word, 14}},
        {"gender.genderless", {Set::Genderless, 16}},
        {"gender.value", {Set::Gender, 16}},
        {"hatchSteps", {Set::HatchSteps, 17}},
        {"happiness", {Set::Byte, 18}},
        {"growthRate.index", {Set::Byte, 19}},
        {"eggGroups.0.index", {Set::EggGroup, 20}},
        {"eggGroups.1.index", {Set::EggGroup, 21}},
        {"abilities.0.index", {Set::Byte, 22}},
        {"abilities.1.index", {Set::Byte, 23}},
        {"runChance", {Set::Byte, 24}},
        {"color.index", {Set::Color, 25}},
        {"tms", {Set::Machines, 28, 0}},
        {"hms", {Set::Machines, 28, 92}},
    };
    for (const Named& n : named) {
        if (name == n.name) {
            return n.column;
        }
    }
    // A name that matches nothing gets the default Ignore, so text columns such as a species name
    // pass without effect.
    return {};
}

// Changes the record in memory only; main writes it later. atoi gives 0 for an empty cell, which
// is why several cases test for emptiness before they use the value.
void apply(std::uint8_t* r, const Column& c, const std::string& cell)
{
    const int value = std::atoi(cell.c_str());
    switch (c.set) {
    case Set::Ignore:
    case Set::Position:
        break;
    case Set::Byte:
        // Empty cells and negative numbers leave the stored byte alone. The export writes -1 for
        // an index outside its list, so applying that value back keeps the original byte.
        if (!cell.empty() && value >= 0) {
            r[c.offset] = static_cast<std::uint8_t>(value);
        }
        break;
    case Set::Word:
        if (!cell.empty() && value >= 0) {
            // Low byte first: 300 is stored as 0x2C, then 0x01.
            r[c.offset] = static_cast<std::uint8_t>(value & 0xFF);
            r[c.offset + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        break;
    case Set::EffortValue: {
        int word = r[10] | (r[11] << 8);
        // Clears this stat's two bits before setting them, so the other five stats keep theirs.
        // With shift 2, a word of 5 and a value of 3 give 13.
        word = (word & ~(3 << c.bit)) | ((value & 3) << c.bit);
        r[10] = static_cast<std::uint8_t>(word & 0xFF);
        r[11] = static_cast<std::uint8_t>(word >> 8);
        break;
    }
    case Set::Genderless:
        // Only "true" writes here; for "false" the number comes from the gender.value column. An
        // empty cell there writes nothing, so the 255 survives whichever column comes first.
        if (cell == "true") {
            r[16] = 255;
        }
        break;
    case Set::Gender:
        if (!cell.empty()) {
            r[16] = static_cast<std::uint8_t>(value);
        }
        break;
    case Set::HatchSteps:
        // The reverse of the export's multiplication: 5120 is stored as 20, and a remainder below
        // 256 is dropped.
        r[17] = static_cast<std::uint8_t>(value / 256);
        break;
    case Set::EggGroup:
        if (!cell.empty() && value >= 0) {
            // Back to counting from 1. An exported -1 is skipped, so a stored 0 stays 0.
            r[c.offset] = static_cast<std::uint8_t>(value + 1);
        }
        break;
    case Set::Color:
        if (!cell.empty() && value >= 0) {
            // The top bit is not part of the colour and is kept: 0x83 with colour 5 becomes 0x85.
            r[25] = static_cast<std::uint8_t>((r[25] & 0x80) | value);
        }
        break;
    case Set::Machines: {
        const int count = c.bit == 0 ? 92 : 8;
        // The cell is the group's full list, so its flags are cleared first and an empty cell
        // turns them all off. This goes bit by bit because byte 39 is shared: TMs 89 to 92 are in
        // its low half and HMs 1 to 4 in its high half.
        for (int n = 0; n < count; ++n) {
            const int flag = c.bit + n;
            r[28 + flag / 8] = static_cast<std::uint8_t>(r[28 + flag / 8] & ~(1 << (flag % 8)));
        }
        std::istringstream numbers(cell);
        int n = 0;
        // Numbers are separated by white space and count from 1 within the group: HM 2 is flag 93,
        // bit 5 of byte 39.
        while (numbers >> n) {
            const int flag = c.bit + n - 1;
            r[28 + flag / 8] = static_cast<std::uint8_t>(r[28 + flag / 8] | (1 << (flag % 8)));
        }
        break;
    }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: import_floor FILE IN.csv\n");
        return 2;
    }
    const SourceResolution found = resolveSource(argv[1], std::nullopt);
    if (found.status != SourceResolution::Status::Opened || found.source->needsGameChoice()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], found.reason.c_str());
        return 1;
    }
    const SpeciesSource& source = *found.source;
    const Game& game = *source.listsGame();
    constexpr int size = RecordLayout::kRecordSize;
    const int count = game.memberCount;
    // The buffer begins at record 0, so a record number times the size is its place in it. Bytes
    // that the read does not reach stay 0.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size * count), 0);
    const int fd = ::open(argv[1], O_RDWR);
    if (fd < 0 || ::pread(fd, bytes.data(), bytes.size(), source.recordPosition(0)) < 0) {
        std::perror(argv[1]);
        return 1;
    }
    // Kept so that records whose bytes end up the same are not written.
    const std::vector<std::uint8_t> before = bytes;
    std::ifstream in(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto rows = parseCsv(text);
    if (rows.empty()) {
        return 1;
    }
    std::vector<Column> columns;
    std::size_t position = 0;
    for (std::size_t c = 0; c < rows[0].size(); ++c) {
        columns.push_back(columnOf(rows[0][c]));
        if (columns.back().set == Set::Position) {
            position = c;
        }
    }
    std::vector<bool> changed(static_cast<std::size_t>(count), false);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // A negative position turns into a huge unsigned number, so the one comparison below
        // rejects both ends. Stopping there leaves the file untouched, as writing starts only
        // after the last row is applied.
        const auto p = static_cast<std::size_t>(std::atoi(rows[r].at(position).c_str()));
        if (p >= game.species.size()) {
            return 1;
        }
        // The position is a place in the species list, which has to be translated to a record
        // number.
        const int record = game.species[p].record;
        std::uint8_t* bytesOf = bytes.data() + size * record;
        for (std::size_t c = 0; c < columns.size() && c < rows[r].size(); ++c) {
            apply(bytesOf, columns[c], rows[r][c]);
        }
        changed[static_cast<std::size_t>(record)] = true;
    }
    for (int record = 0; record < count; ++record) {
        const auto at = static_cast<std::size_t>(size * record);
        // The order of the tests matters, because the last one does the writing: it runs only for
        // a record that a row named and whose bytes differ. A write of fewer bytes than a record
        // counts as failed.
        if (changed[static_cast<std::size_t>(record)] &&
            !std::equal(bytes.begin() + at, bytes.begin() + at + size, before.begin() + at) &&
            ::pwrite(fd, bytes.data() + at, size, source.recordPosition(record)) != size) {
            std::perror(argv[1]);
            return 1;
        }
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
