// The export's JSON of a decoded record: what the editor shows, in the export's layout.
#include "RecordJson.h"

#include "DiamondGame.h"
#include "EditorTestSupport.h"
#include "Games.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::dp;

using cli::Json;

// The position and the bytes are independent: the position chooses the entry's name and place, the
// bytes its values. Parsing also proves that the text is one valid JSON value.
Json jsonOf(int position, const RecordBytes& bytes)
{
    std::string text;
    cli::appendSpeciesJson(text, standardArchiveSource({}, {GameId::Diamond, GameId::Pearl}),
                           position, decode(bytes, dp()));
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line per entry";
    return Json::parse(text);
}

TEST(RecordJson, TrickyRecords)
{
    struct Case
    {
        const char* what;
        // Pairs of a byte offset in the record and the value put there.
        std::initializer_list<std::pair<int, int>> bytes;
        const char* pointer; // JSON pointer of the member checked
        const char* expected;
    };
    const RecordBytes bulbasaur = test::bulbasaurRecord();
    // Worked values: colour 129 is 128 + 1 and gives index 1, and hatch 255 gives 255 * 256 =
    // 65280. Machines are numbered from bit 0 of byte 28, the HMs after the 92 TMs. TM92 is bit
    // 91, so byte 39 bit 3 (0x08), and HM01 is bit 92, so byte 39 bit 4 (0x10); 0x18 sets both.
    // HM08 is bit 99, byte 40 bit 3, which leaves the 0xF0 of byte 40 meaning no machine.
    const Case cases[] = {
        {"no gender",
         {{16, 255}},
         "/gender",
         R"({"genderless":true,"value":null,"female":"","male":""})"},
        {"gender 0",
         {{16, 0}},
         "/gender",
         R"({"genderless":false,"value":0,"female":"0%","male":"100%"})"},
        {"gender 1", {{16, 1}}, "/gender/female", R"("0.39%")"},
        {"a type without entry", {{6, 200}}, "/types/0", R"({"index":-1,"text":null})"},
        {"egg group 0", {{21, 0}}, "/eggGroups/1", R"({"index":-1,"text":null})"},
        {"colour 129", {{25, 129}}, "/color", R"({"index":1,"text":"Blue"})"},
        {"an item with ’",
         {{12, 221}, {13, 0}},
         "/heldItems/0",
         R"({"index":221,"text":"King’s Rock"})"},
        {"hatch 255", {{17, 255}}, "/hatchSteps", "65280"},
        {"effort bits 12-15",
         {{10, 0}, {11, 0xF0}},
         "/effortValues",
         R"({"hp":0,"attack":0,"defense":0,"speed":0,"spAttack":0,"spDefense":0})"},
        {"no machines", {{28, 0}, {29, 0}, {39, 0}, {40, 0xF0}}, "/tms", "[]"},
        {"TM92 and HM01", {{39, 0x18}, {40, 0}, {28, 0}, {29, 0}}, "/hms", "[1]"},
        {"TM92", {{39, 0x18}, {28, 0}, {29, 0}}, "/tms", "[92]"},
        {"HM08", {{40, 0x08}, {39, 0}}, "/hms", "[8]"},
    };
    for (const Case& c : cases) {
        // Each case starts again from Bulbasaur's record, so no change carries over to the next.
        const Json species = jsonOf(0, test::withBytes(c.bytes, bulbasaur));
        EXPECT_EQ(species.at(Json::json_pointer(c.pointer)), Json::parse(c.expected)) << c.what;
    }
}

TEST(RecordJson, KeysFollowTheExportLayout)
{
    // Bulbasaur's bytes at the place of another entry: the name, number and offset checked below
    // can come only from the position.
    const Json species = jsonOf(386, test::bulbasaurRecord());
    std::vector<std::string> keys;
    // The keys come in the tree's own order, so the comparison below checks the layout's order as
    // well as its names.
    for (const auto& [key, value] : species.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(species["dex"], 386) << "Deoxys (Attack) has Deoxys' number";
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "position", "dex",        "name",      "record",     "offset",       "baseStats",
                  "types",    "catchRate",  "baseExp",   "growthRate", "effortValues", "heldItems",
                  "gender",   "hatchSteps", "happiness", "eggGroups",  "abilities",    "runChance",
                  "color",    "tms",        "hms",       "game"}));
    EXPECT_EQ(species["name"], "Deoxys (Attack)");
    EXPECT_EQ(species["record"], 496);
    // 496 records of 44 bytes make 21824, which leaves 4060 bytes of the archive before its first
    // record.
    EXPECT_EQ(species["offset"], 25884);
    // The text written is the compact dump of the same tree.
    std::string text;
    cli::appendSpeciesJson(text, standardArchiveSource({}, {GameId::Diamond, GameId::Pearl}), 386,
                           decode(test::bulbasaurRecord(), dp()));
    // Comparing text catches spacing and escaping, which a comparison of parsed trees would miss.
    EXPECT_EQ(text, species.dump());
}

} // namespace
} // namespace morvane
