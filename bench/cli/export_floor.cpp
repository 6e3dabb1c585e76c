// The floor for `morvane-cli export`: the least a program can do to give the same JSON. It
// opens the archive once, reads the records in one read, and writes each entry with printf-style
// formatting straight from the bytes, with none of the tool's layers.
// Usage: export_floor FILE (the JSON goes to standard output).
#include "RecordLayout.h"
#include "SpeciesTable.h"
#include "ValueLists.h"
#include "common/Rounding.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace morvane;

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

void putSpecies(std::string& out, int position, const std::uint8_t* r)
{
    static constexpr const char* stats[6] = {"hp",    "attack",   "defense",
                                             "speed", "spAttack", "spDefense"};
    const SpeciesEntry& e = speciesTable()[static_cast<std::size_t>(position)];
    out += "{\"position\":";
    putNumber(out, position);
    out += ",\"name\":";
    putText(out, e.name);
    out += ",\"record\":";
    putNumber(out, e.recordNumber);
    out += ",\"offset\":";
    putNumber(out, e.recordOffset);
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
    const int evs = r[10] | (r[11] << 8);
    for (int s = 0; s < 6; ++s) {
        out += s ? ",\"" : "\"";
        out += stats[s];
        out += "\":";
        putNumber(out, (evs >> (2 * s)) & 3);
    }
    out += "},\"heldItems\":[";
    putEntry(out, ValueLists::items(), r[12] | (r[13] << 8));
    out += ',';
    putEntry(out, ValueLists::items(), r[14] | (r[15] << 8));
    out += "],\"gender\":{\"genderless\":";
    if (r[16] == 255) {
        out += "true,\"value\":null,\"female\":\"\",\"male\":\"\"}";
    } else {
        const double female = static_cast<double>(r[16]) / 254 * 100;
        out += "false,\"value\":";
        putNumber(out, r[16]);
        out += ",\"female\":\"" + share(female) + "\",\"male\":\"" + share(100 - female) + "\"}";
    }
    out += ",\"hatchSteps\":";
    putNumber(out, 256 * r[17]);
    out += ",\"happiness\":";
    putNumber(out, r[18]);
    out += ",\"eggGroups\":[";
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
    putEntry(out, ValueLists::colors(), r[25] >= 12 ? r[25] - 128 : r[25]);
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
    out += "]}";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: export_floor FILE\n");
        return 2;
    }
    constexpr int first = 1; // the list's records are 1-500
    std::vector<std::uint8_t> bytes(RecordLayout::kRecordSize * 500, 0);
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr || std::fseek(file, RecordLayout::recordOffset(first), SEEK_SET) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    (void)got; // what lies past the end stays 0
    std::string out = "[\n";
    for (int p = 0; p < kSpeciesCount; ++p) {
        const int record = speciesTable()[static_cast<std::size_t>(p)].recordNumber;
        putSpecies(out, p, bytes.data() + RecordLayout::kRecordSize * (record - first));
        out += p + 1 < kSpeciesCount ? ",\n" : "\n]\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
