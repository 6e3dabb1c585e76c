/*
 * Writes a game's files as a folder tree, taking their contents from the other fixtures so that
 * the tree and the built images agree. Each file goes through one helper that makes its folders
 * first. The decoy and species archives are written whatever the options say; the companion files
 * and the header are optional.
 */
#include "ExtractedTreeBuilder.h"

#include "ArchiveKindFixtures.h"
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "NarcFixture.h"
#include "TextBankBuilder.h"

#include <string>

namespace morvane::test {

void writeExtractedTree(const Game& game, const std::filesystem::path& root, TreeOptions options)
{
    const auto put = [&](std::string_view path, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        writeBytes(file, bytes);
    };
    // The species file and the copies the game never reads, where its image keeps them.
    const std::vector<std::uint8_t> decoy = stampedArchive(501, kDecoyMark);
    // Diamond and Pearl each get their decoy at the other's species path, while the other families
    // have a fixed one. Its mark in byte 1 shows when a reader picked the wrong file.
    switch (game.family) {
    case ListFamily::DiamondPearl:
        put(game.id == GameId::Diamond ? morvane::game(GameId::Pearl).speciesPath
                                       : morvane::game(GameId::Diamond).speciesPath,
            decoy);
        break;
    case ListFamily::Platinum:
        put("poketool/personal/personal.narc", decoy);
        break;
    case ListFamily::HeartGoldSoulSilver:
        put("pbr/personal.narc", decoy);
        break;
    }
    put(game.speciesPath, stampedArchive(game.memberCount, kSpeciesMark));
    if (options.companions) {
        put(game.evolutionPath, evolutionArchive(game));
        put(game.levelUpPath, levelUpArchive(game));
        put(game.textPath, GameText(game).archive());
        if (game.family == ListFamily::Platinum) {
            put("msgdata/msg.narc", GameText(morvane::game(GameId::Diamond)).archive());
        }
    }
    if (options.header) {
        // The whole image is built just to take its first 0x200 bytes.
        const std::vector<std::uint8_t> image = gameImage(game).bytes();
        put("header.bin", std::vector<std::uint8_t>(image.begin(), image.begin() + 0x200));
    }
}

} // namespace morvane::test
