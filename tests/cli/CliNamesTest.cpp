// Species as users type them: forms as "Giratina-Origin", a species with forms by its name
// alone (its first form, with a note), and a suggestion for a mistyped name.
#include "NarcFixture.h"
#include "RunCli.h"
#include "SampleArchive.h"

#include <fstream>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::runCli;

class CliNames : public ::testing::Test
{
protected:
    CliNames()
    {
        write("dp.narc", cli::sampleArchive());
        write("pt.narc", cli::sampleArchive(game(GameId::Platinum)));
    }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(dir.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    test::TempDir dir;
};

TEST_F(CliNames, TypedNamesFindTheirSpecies)
{
    struct Case
    {
        const char* file;
        const char* typed;
        const char* shown; // the first line of show starts so; nullptr: refused
        const char* err;   // stderr exactly
    };
    const std::vector<Case> cases = {
        {"pt.narc", "Giratina-Origin", "Giratina (Origin) (position 497", ""},
        {"pt.narc", "shaymin-sky", "Shaymin (Sky) (position 503", ""},
        {"pt.narc", "Rotom-Wash", "Rotom (Wash) (position 485", ""},
        {"dp.narc", "Deoxys-Attack", "Deoxys (Attack) (position 386", ""},
        {"dp.narc", "Deoxys (Defense)", "Deoxys (Defense) (position 387", ""},
        {"dp.narc", "Ho-Oh", "Ho-oh (position 249", ""},
        {"dp.narc", "Porygon-Z", "Porygon-Z (position", ""},
        // A species with forms by its name alone is its first form, and stderr says so.
        {"dp.narc", "deoxys", "Deoxys (Normal) (position 385",
         "morvane-cli: dp.narc: \"deoxys\" is Deoxys (Normal), its first form\n"},
        {"dp.narc", "Wormadam", "Wormadam (Plant)",
         "morvane-cli: dp.narc: \"Wormadam\" is Wormadam (Plant), its first form\n"},
        {"pt.narc", "Giratina", "Giratina (Altered) (position 496",
         "morvane-cli: pt.narc: \"Giratina\" is Giratina (Altered), its first form\n"},
        {"dp.narc", "Giratina", "Giratina (position 491", ""}, // no forms in Diamond/Pearl
        {"pt.narc", "Rotom", "Rotom (position 483", ""},       // the species keeps its name
        // Mistyped: the closest name, when one is close.
        {"dp.narc", "Charizrd", nullptr,
         "morvane-cli: dp.narc: no species 'Charizrd'; did you mean Charizard?\n"},
        {"dp.narc", "pikchu", nullptr,
         "morvane-cli: dp.narc: no species 'pikchu'; did you mean Pikachu?\n"},
        {"pt.narc", "Giratina-Orgin", nullptr,
         "morvane-cli: pt.narc: no species 'Giratina-Orgin'; did you mean Giratina (Origin)?\n"},
        {"dp.narc", "Missingno", nullptr,
         "morvane-cli: dp.narc: no species \"Missingno\" in Diamond/Pearl (give a list position "
         "0-497, a name, or dex:N for a national dex number)\n"},
        {"dp.narc", "Giratina-Origin", nullptr,
         "morvane-cli: dp.narc: no species \"Giratina-Origin\" in Diamond/Pearl (give a list "
         "position 0-497, a name, or dex:N for a national dex number)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.typed);
        std::vector<std::string> game;
        if (std::string(c.file) == "pt.narc") {
            game = {"--game", "platinum"};
        }
        std::vector<std::string> show = {"show", c.file, c.typed};
        show.insert(show.end(), game.begin(), game.end());
        const auto run = runCli(show, dir.path());
        EXPECT_EQ(run.status, c.shown != nullptr ? 0 : 1);
        EXPECT_EQ(run.err, c.err);
        if (c.shown != nullptr) {
            EXPECT_EQ(run.out.rfind(c.shown, 0), 0u) << run.out;
        }
        // set takes the same names, in a selection too, and says the same.
        std::vector<std::string> set = {"set", c.file, std::string("1,") + c.typed, "happiness=1",
                                        "--dry-run"};
        set.insert(set.end(), game.begin(), game.end());
        const auto setRun = runCli(set, dir.path());
        EXPECT_EQ(setRun.status, c.shown != nullptr ? 0 : 1);
        EXPECT_EQ(setRun.err, c.err);
    }
}

TEST_F(CliNames, ImportTakesTheNamesAndSaysSo)
{
    std::ofstream(dir.path() / "in.csv") << "name,happiness\nDeoxys,1\nDeoxys-Speed,2\n";
    const auto run = runCli({"import", "dp.narc", "in.csv", "--dry-run"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "morvane-cli: dp.narc: in.csv row 2: \"Deoxys\" is Deoxys (Normal), its "
                       "first form\n");
    EXPECT_NE(run.out.find("Deoxys (Normal): happiness: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Deoxys (Speed): happiness: "), std::string::npos) << run.out;
}

} // namespace
} // namespace morvane
