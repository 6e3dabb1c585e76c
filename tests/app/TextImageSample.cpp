// Test-only helper: writes a Diamond cartridge image with the sample species records and a
// message archive in which a few species are renamed, as a ROM hack renames them; for the
// documentation's screenshot of the window showing the game's own names.
//   text_image_sample OUT.nds
#include "SampleArchive.h"
#include "TextBankBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: text_image_sample OUT.nds\n");
        return 2;
    }
    try {
        const morvane::Game& diamond = morvane::game(morvane::GameId::Diamond);
        morvane::test::GameText text(diamond);
        auto& species = text.banks.at(diamond.textBanks.species);
        species[19] = morvane::test::codesOf("NIBBLIT");
        species[20] = morvane::test::codesOf("GNAWLORD");
        species[25] = morvane::test::codesOf("VOLTMOUSE");
        species[26] = morvane::test::codesOf("THUNDRAT");
        morvane::test::gameImageWithText(diamond, text, morvane::cli::sampleArchive(diamond))
            .write(argv[1]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "text_image_sample: %s\n", failure.what());
        return 1;
    }
    return 0;
}
