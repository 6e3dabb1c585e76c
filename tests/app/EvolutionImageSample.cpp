// Test-only helper: writes a cartridge image of a game with the sample species records and the
// test support's evolution and level-up files, for the documentation's screenshots of the
// evolution and level-up pages.
//   evolution_image_sample OUT.nds [GAME]
#include "CompanionFiles.h"
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "LevelUpFixture.h"
#include "SampleArchive.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: evolution_image_sample OUT.nds [GAME]\n");
        return 2;
    }
    const morvane::Game* g =
        argc == 3 ? morvane::gameForOption(argv[2]) : &morvane::game(morvane::GameId::Platinum);
    if (g == nullptr) {
        std::fprintf(stderr, "evolution_image_sample: no game %s\n", argv[2]);
        return 2;
    }
    try {
        morvane::test::gameImage(*g, morvane::cli::sampleArchive(*g))
            .file(std::string(g->evolutionPath), morvane::test::evolutionArchive(*g))
            .file(std::string(morvane::companionGamePath(*g, morvane::CompanionKind::LevelUpMoves)),
                  morvane::test::levelUpFixtureArchive(*g))
            .write(argv[1]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "evolution_image_sample: %s\n", failure.what());
        return 1;
    }
    return 0;
}
