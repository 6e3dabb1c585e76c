// The floor for `morvane-cli export`: the least a program can do to give the same JSON. It
// finds the records (resolveSource: the image's header and tables, the archive's chunks),
// reads them in one read, and writes each entry with printf-style formatting straight from the
// bytes, with none of the tool's other layers.
// Usage: export_floor FILE [GAME] (GAME as --game takes it; the JSON goes to standard output).
#include "Games.h"
#include "RecordLayout.h"
#include "SpeciesSource.h"
#include "ValueLists.h"
#include "common/Rounding.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace morvane;

// Quotes and backslashes get a backslash in front and other bytes pass through as they are, so a"b
// comes out as "a\"b".
void putText(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

void putNumber(std::string& out, long long n)
{
    out += std::to_string(n);
}

// An index outside the list is written as {"index":-1,"text":null}. Callers count on this and pass
// raw or shifted record values without checking them first, such as an egg group of 0, which
// arrives here as -1.
void putEntry(std::string& out, std::span<const std::string_view> texts, int index)
{
    if (index < 0 || index >= static_cast<int>(texts.size())) {
        index = -1;
    }
    out += "{\"index\":";
    putNumber(out, index);
    out += ",\"text\":";
    if (index < 0) {
        out += "null";
    } else {
        putText(out, texts[static_cast<std::size_t>(index)]);
    }
    out += '}';
}

// Works in whole hundredths and drops trailing zeros. 12.5 becomes 1250, so 12 and a fraction of
// 50, which gives "12.5%"; 12.05 leaves a fraction of 5 and gives "12.05%"; 100 gives "100%". The
// digit arithmetic needs a percentage that is not negative.
std::string share(double percent)
{
    const auto hundredths = static_cast<long long>(roundHalfEven(percent * 100));
    std::string text = std::to_string(hundredths / 100);
    if (const long long fraction = hundredths % 100; fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) {
            text += static_cast<char>('0' + fraction % 10);
        }
    }
    return text + "%";
}

// Here r points at the first byte of the record that belongs to this position, and bytes up to
// r[40] are read from it. The position must be a valid index into the game's species list, as it
// is used unchecked.
void putSpecies(std::string& out, const SpeciesSource& source, std::string_view gameText,
                int position, const std::uint8_t* r)
{
    static constexpr const char* stats[6] = {"hp",    "attack",   "defense",
                                             "speed", "spAttack", "spDefense"};
    const Game& game = *source.listsGame();
    const SpeciesListEntry& e = game.species[static_cast<std::size_t>(position)];
    out += "{\"position\":";
    putNumber(out, position);
    out += ",\"dex\":";
    putNumber(out, nationalDex(game, position));
    out += ",\"name\":";
    putText(out, e.name);
    out += ",\"record\":";
    putNumber(out, e.record);
    out += ",\"offset\":";
    putNumber(out, source.recordPosition(e.record));
    out += ",\"baseStats\":{";
    for (int s = 0; s < 6; ++s) {
        out += s ? ",\"" : "\"";
        out += stats[s];
        out += "\":";
        putNumber(out, r[s]);
    }
    out += "},\"types\":[";
    putEntry(out, ValueLists::types(), r[6]);
    out += ',';
    putEntry(out, ValueLists::types(), r[7]);
    out += "],\"catchRate\":";
    putNumber(out, r[8]);
    out += ",\"baseExp\":";
    putNumber(out, r[9]);
    out += ",\"growthRate\":";
    putEntry(out, ValueLists::growthRates(), r[19]);
    out += ",\"effortValues\":{";
    // Six values of 2 bits share this little-endian word, lowest bits first in the order of stats.
    // For 0x0204, attack (shift 2) is 1, spAttack (shift 8) is 2 and the rest are 0.
    const int evs = r[10] | (r[11] << 8);
    for (int s = 0; s < 6; ++s) {
        out += s ? ",\"" : "\"";
        out += stats[s];
        out += "\":";
        putNumber(out, (evs >> (2 * s)) & 3);
    }
    out += "},\"heldItems\":[";
    putEntry(out, game.items, r[12] | (r[13] << 8));
    out += ',';
    putEntry(out, game.items, r[14] | (r[15] << 8));
    out += "],\"gender\":{\"genderless\":";
    // 255 marks a genderless species. Values from 0 to 254 are the female share in 254ths: 127
    // gives 50% for both, 31 gives 12.2% female and 87.8% male.
    if (r[16] == 255) {
        out += "true,\"value\":null,\"female\":\"\",\"male\":\"\"}";
    } else {
        const double female = static_cast<double>(r[16]) / 254 * 100;
        out += "false,\"value\":";
        putNumber(out, r[16]);
        out += ",\"female\":\"" + share(female) + "\",\"male\":\"" + share(100 - female) + "\"}";
    }
    out += ",\"hatchSteps\":";
    // The byte counts units of 256 steps, so 20 is written as 5120.
    putNumber(out, 256 * r[17]);
    out += ",\"happiness\":";
    putNumber(out, r[18]);
    out += ",\"eggGroups\":[";
    // The record stores egg groups counted from 1 while the list starts at 0. A stored 0 becomes
    // -1 and so a null entry.
    putEntry(out, ValueLists::eggGroups(), r[20] - 1);
    out += ',';
    putEntry(out, ValueLists::eggGroups(), r[21] - 1);
    out += "],\"abilities\":[";
    putEntry(out, ValueLists::abilities(), r[22]);
    out += ',';
    putEntry(out, ValueLists::abilities(), r[23]);
    out += "],\"runChance\":";
    putNumber(out, r[24]);
    out += ",\"color\":";
    // Values below 12 are used as they are; from 12 up, 128 is taken off to drop the top bit, so
    // 130 shows colour 2. A value from 12 to 127 turns negative and becomes a null entry.
    putEntry(out, ValueLists::colors(), r[25] >= 12 ? r[25] - 128 : r[25]);
    // One run of 100 flags starts at byte 28, lowest bit first: 92 for the TMs, then 8 for the
    // HMs. HM 1 is flag 92, which is bit 4 of byte 39. Numbers restart at 1 in the second group.
    for (int group = 0; group < 2; ++group) {
        out += group == 0 ? ",\"tms\":[" : "],\"hms\":[";
        const int first = group == 0 ? 0 : 92;
        const int count = group == 0 ? 92 : 8;
        bool any = false;
        for (int n = 0; n < count; ++n) {
            const int flag = first + n;
            if ((r[28 + flag / 8] >> (flag % 8)) & 1) {
                out += any ? "," : "";
                putNumber(out, n + 1);
                any = true;
            }
        }
    }
    out += "],\"game\":";
    putText(out, gameText);
    out += '}';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: export_floor FILE [GAME]\n");
        return 2;
    }
    const Game* asked = argc == 3 ? gameForOption(argv[2]) : nullptr;
    const SourceResolution found =
        resolveSource(argv[1], asked != nullptr ? std::optional(asked->id) : std::nullopt);
    // The status is tested first because the source is used only once it is known to be opened. A
    // file that still needs a game chosen ends here too.
    if (found.status != SourceResolution::Status::Opened || found.source->needsGameChoice()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], found.reason.c_str());
        return 1;
    }
    const SpeciesSource& source = *found.source;
    const Game& game = *source.listsGame();
    // When the source names no single game, the family's name stands in for it.
    const std::string gameText(source.game() != nullptr ? source.game()->name
                                                        : familyName(game.family));
    // The list need not be in record order, so the lowest and highest record numbers decide what
    // the single read covers. Both iterators are dereferenced, so the list must not be empty.
    const auto [low, high] = std::minmax_element(
        game.species.begin(), game.species.end(),
        [](const SpeciesListEntry& a, const SpeciesListEntry& b) { return a.record < b.record; });
    const int first = low->record;
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(RecordLayout::kRecordSize * (high->record - first + 1)), 0);
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr || std::fseek(file, source.recordPosition(first), SEEK_SET) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    (void)got; // what lies past the end stays 0
    std::string out = "[\n";
    const auto count = static_cast<int>(game.species.size());
    for (int p = 0; p < count; ++p) {
        // The buffer starts at record first, not at record 0. With first at 3, record 5 begins two
        // record sizes in.
        const int record = game.species[static_cast<std::size_t>(p)].record;
        putSpecies(out, source, gameText, p,
                   bytes.data() + RecordLayout::kRecordSize * (record - first));
        out += p + 1 < count ? ",\n" : "\n]\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
