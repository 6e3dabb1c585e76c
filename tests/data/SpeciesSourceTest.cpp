/*
 * Feeds built archives and cartridge images to resolveSource and checks which outcome comes back:
 * Opened with a source, Refused with a reason, or Questionable with a source laid out as for
 * Diamond and Pearl. Cases in memory go through resolveBytes; those that need a real path write to
 * a temporary directory first. The bytes are kept beside the result, because stampAt looks up the
 * source's positions in them to prove that the right record of the right archive was found.
 */
#include "SpeciesSource.h"

#include "ArchiveKindFixtures.h"
#include "EvolutionFixture.h"
#include "GameImages.h"
#include "HexFunctions.h"
#include "MemoryByteSource.h"
#include "NarcFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

using test::gameImage;
using test::kDecoyMark;
using test::kSpeciesMark;
using test::stampedArchive;
using Bytes = std::vector<std::uint8_t>;
using Status = SourceResolution::Status;

// Resolves bytes in memory under one fixed name, "test.nds", for lone archives and images alike,
// so the outcome rests on content. Leaving requested empty means that no game was asked for;
// naming one turns a mismatch into a refusal.
SourceResolution resolveBytes(const Bytes& bytes, std::optional<GameId> requested = std::nullopt)
{
    MemoryByteSource source(bytes);
    return resolveSource(source, "test.nds", requested);
}

// The record's first two bytes as the source places them: its number and the mark of the
// archive it sits in.
std::pair<int, int> stampAt(const Bytes& bytes, const SpeciesSource& source, int record)
{
    // Positions count from 0 here, and recordPosition throws std::out_of_range for a record
    // outside the archive. The vector's at() throws the same type when a position runs past the
    // bytes, rather than reading stray memory.
    const auto at = static_cast<std::size_t>(source.recordPosition(record));
    return {bytes.at(at), bytes.at(at + 1)};
}

class EachGameImage : public testing::TestWithParam<GameId>
{};

TEST_P(EachGameImage, OpensTheGamesOwnSpeciesFileNotItsCopies)
{
    const Game& g = game(GetParam());
    const test::NdsImageBuilder builder = gameImage(g);
    const Bytes bytes = builder.bytes();
    const SourceResolution resolved = resolveBytes(bytes);
    ASSERT_EQ(resolved.status, Status::Opened) << resolved.reason;
    const SpeciesSource& source = *resolved.source;
    EXPECT_EQ(source.path, "test.nds");
    EXPECT_EQ(source.kind, SourceKind::CartridgeImage);
    EXPECT_EQ(source.game(), &g);
    EXPECT_EQ(source.listsGame(), &g);
    EXPECT_FALSE(source.needsGameChoice());
    EXPECT_EQ(source.gameCode, std::string(g.codePrefix) + "E");
    EXPECT_EQ(source.speciesPath, g.speciesPath);
    EXPECT_EQ(source.memberCount, g.memberCount);
    // Each member costs 52 bytes, 8 in the allocation table and 44 of record, on top of 52 bytes
    // of headers. For 501 members that gives 52 + 52 * 501 = 26104, with the first record at 52 +
    // 8 * 501 = 4060.
    EXPECT_EQ(source.archiveLength, 52 + 52 * g.memberCount);
    EXPECT_EQ(source.firstRecord, source.archiveStart + 52 + 8 * g.memberCount);
    // An id above 3 means that the species file is not among the image's first four files, so
    // taking an early id instead of following the path would find another file.
    EXPECT_GT(builder.layout().fileIds.at(std::string(g.speciesPath)), 3);
    // The stamp keeps only the low 8 bits of the record number: 255 gives 255, 256 gives 0. The
    // set covers both ends of the archive and this wrap.
    for (int record : {0, 1, 255, 256, g.memberCount - 1}) {
        EXPECT_EQ(stampAt(bytes, source, record), std::make_pair(record & 0xFF, +kSpeciesMark))
            << record;
    }
    EXPECT_THROW(source.recordPosition(g.memberCount), std::out_of_range);
    EXPECT_THROW(source.recordPosition(-1), std::out_of_range);
    // rfind with a start of 0 can match only at index 0, so it tests for a prefix. The address
    // after "0x" depends on the image's layout and is therefore left out.
    EXPECT_EQ(source.describe().rfind(std::string(g.name) + " cartridge image " + source.gameCode +
                                          ", species file at 0x",
                                      0),
              0u)
        << source.describe();
    EXPECT_NE(source.describe().find(", " + std::to_string(g.memberCount) + " records"),
              std::string::npos);
}

TEST_P(EachGameImage, AgreesWithTheGameAskedForAndRefusesAnyOther)
{
    const Game& g = game(GetParam());
    const Bytes bytes = gameImage(g).bytes();
    for (const Game& asked : allGames()) {
        const SourceResolution resolved = resolveBytes(bytes, asked.id);
        // Asking for the game the image already holds changes nothing; another game is refused
        // even when its member count is the same, such as Pearl for a Diamond image.
        if (asked.id == g.id) {
            EXPECT_EQ(resolved.status, Status::Opened) << resolved.reason;
            continue;
        }
        EXPECT_EQ(resolved.status, Status::Refused) << asked.name;
        EXPECT_FALSE(resolved.source);
        EXPECT_EQ(resolved.reason, std::string(g.name) + " cartridge image (game code " +
                                       std::string(g.codePrefix) + "E): it is not " +
                                       std::string(asked.name) + ", as was asked.");
    }
}

TEST_P(EachGameImage, RefusesASpeciesFileOfAnotherMemberCount)
{
    const Game& g = game(GetParam());
    // Picks the other of the two known counts, so the count is wrong for this game yet right for
    // some other: 508 for Diamond, 501 for Platinum.
    const int other = g.memberCount == 501 ? 508 : 501;
    const SourceResolution resolved = resolveBytes(gameImage(g, other).bytes());
    EXPECT_EQ(resolved.status, Status::Refused);
    // More records than the game's own: an expanded game, not a damaged file.
    const std::string said =
        other > g.memberCount
            ? "this image's species data has " + std::to_string(other) +
                  " records: an expanded game, whose records Morvane does not know"
            : "holds " + std::to_string(other) + " records, but " + std::string(g.name) +
                  "'s holds " + std::to_string(g.memberCount) + ".";
    EXPECT_NE(resolved.reason.find(said), std::string::npos) << resolved.reason;
}

INSTANTIATE_TEST_SUITE_P(Games, EachGameImage,
                         testing::Values(GameId::Diamond, GameId::Pearl, GameId::Platinum,
                                         GameId::HeartGold, GameId::SoulSilver),
                         [](const testing::TestParamInfo<GameId>& info) {
                             return std::string(game(info.param).name);
                         });

// An image holding both the Diamond and the Pearl folder: the code alone decides.
TEST(ResolveImage, TheGameCodeChoosesBetweenTheDiamondAndPearlFolders)
{
    // Both images hold both folders with the same contents and differ in game code only, so the
    // mark shows which folder was opened: 0xD1 for ADAE, 0xE2 for APAE.
    for (const auto& [code, mark] :
         {std::pair<const char*, std::uint8_t>{"ADAE", 0xD1}, {"APAE", 0xE2}}) {
        const Bytes bytes =
            test::NdsImageBuilder(code)
                .overlays(2)
                .file("poketool/personal/personal.narc", stampedArchive(501, 0xD1))
                .file("poketool/personal_pearl/personal.narc", stampedArchive(501, 0xE2))
                .bytes();
        const SourceResolution resolved = resolveBytes(bytes);
        ASSERT_EQ(resolved.status, Status::Opened) << resolved.reason;
        // The unary plus turns the std::uint8_t into an int, so that make_pair builds the same
        // pair type that stampAt returns.
        EXPECT_EQ(stampAt(bytes, *resolved.source, 7), std::make_pair(7, +mark)) << code;
    }
}

TEST(ResolveImage, RefusesWhatIsNotAGamesImage)
{
    const Game& platinum = game(GameId::Platinum);
    // Puts a 501-member archive at one fixed path under whatever code is given, so the code
    // decides the outcome. With CPUE the species file still counts as missing, since Platinum
    // keeps its own at pl_personal.narc.
    const auto image = [](const char* code) {
        return test::NdsImageBuilder(code).overlays(1).file("poketool/personal/personal.narc",
                                                            stampedArchive(501, 1));
    };
    const struct
    {
        const char* what;
        Bytes bytes;
        const char* reasonPart;
    } cases[] = {
        {"another game's code", image("AMCE").bytes(),
         "a cartridge image of another game, code AMCE: Morvane edits the species of Diamond, "
         "Pearl, Platinum, HeartGold or SoulSilver."},
        {"species file missing", image("CPUE").bytes(),
         "Platinum cartridge image (game code CPUE): The image has no file "
         "poketool/personal/pl_personal.narc."},
        {"species file too short",
         test::NdsImageBuilder("IPKE")
             .file("a/0/0/2",
                   [] {
                       Bytes b = stampedArchive(508, 1);
                       // A 508-member archive has its first record at 4116, so 4000 bytes end
                       // before any record begins.
                       b.resize(4000);
                       return b;
                   }())
             .bytes(),
         "The species file a/0/0/2 is damaged. The archive is cut short"},
        {"species file not an archive",
         test::NdsImageBuilder("APAJ")
             .file("poketool/personal_pearl/personal.narc", Bytes(26104, 0))
             .bytes(),
         "is damaged. This is not a NARC archive"},
        {"cut short",
         [&] {
             Bytes b = gameImage(platinum).bytes();
             b.resize(b.size() - 10);
             return b;
         }(),
         "lies outside the image"},
        {"homebrew code", image("####").bytes(), "a cartridge image of another game, code ####"},
        {"homebrew code, title not ASCII",
         test::NdsImageBuilder("####", "\xFFHOMEBREW")
             .file("poketool/personal/personal.narc", stampedArchive(501, 1))
             .bytes(),
         "a cartridge image of another game, code ####"},
        {"expanded species data", gameImage(game(GameId::Diamond), 1477).bytes(),
         "this image's species data has 1,477 records: an expanded game, whose records Morvane "
         "does not know"},
        {"cut after the species file",
         [] {
             // The added file supplies bytes beyond the species file to cut away. The image is
             // refused although the species data itself is not what was cut.
             Bytes b = gameImage(game(GameId::Diamond)).file("zz/after.bin", Bytes(600, 7)).bytes();
             b.resize(b.size() - 600);
             return b;
         }(),
         "The cartridge image is cut short: it holds"},
    };
    for (const auto& c : cases) {
        const SourceResolution resolved = resolveBytes(c.bytes);
        EXPECT_EQ(resolved.status, Status::Refused) << c.what;
        EXPECT_FALSE(resolved.source) << c.what;
        EXPECT_NE(resolved.reason.find(c.reasonPart), std::string::npos)
            << c.what << ": " << resolved.reason;
    }
}

// A game's image must never become a lone file the user may force open: a damaged title
// does not hide its game code, and a damaged image is refused.
TEST(ResolveImage, AnImageWithADamagedTitleIsStillAnImage)
{
    const Game& diamond = game(GameId::Diamond);
    Bytes bytes = gameImage(diamond).bytes();
    // Puts a control character into the title at the start of the header; the game code after it
    // stays as it was, and the image still opens.
    bytes[2] = 0x07;
    const SourceResolution opened = resolveBytes(bytes);
    ASSERT_EQ(opened.status, Status::Opened) << opened.reason;
    EXPECT_EQ(opened.source->kind, SourceKind::CartridgeImage);

    // The damage to the title stays in place. These are the three low bytes of a little-endian
    // size, which becomes at least 0xFFFFFF, or 16,777,215 bytes.
    bytes[0x44] = 0xFF; // and now a name table running out of the image
    bytes[0x45] = 0xFF;
    bytes[0x46] = 0xFF;
    const SourceResolution refused = resolveBytes(bytes);
    EXPECT_EQ(refused.status, Status::Refused);
    EXPECT_NE(refused.reason.find("file name table lies outside"), std::string::npos)
        << refused.reason;
}

TEST(ResolveLone, DiamondPearlArchiveNeedsNoChoice)
{
    const Bytes bytes = stampedArchive(501, kSpeciesMark);
    const SourceResolution resolved = resolveBytes(bytes);
    ASSERT_EQ(resolved.status, Status::Opened) << resolved.reason;
    const SpeciesSource& source = *resolved.source;
    EXPECT_EQ(source.kind, SourceKind::LoneArchive);
    // A lone archive is the whole file, so it starts at 0 and positions inside the archive are
    // also positions in the file.
    EXPECT_EQ(source.archiveStart, 0);
    EXPECT_EQ(source.archiveLength, 26104);
    EXPECT_EQ(source.firstRecord, 4060);
    EXPECT_EQ(source.recordPosition(500), 4060 + 44 * 500);
    EXPECT_EQ(source.candidates, (std::vector<GameId>{GameId::Diamond, GameId::Pearl}));
    // Two candidates remain, so game() has no single answer, but Diamond and Pearl share one
    // species list. listsGame() gives the first of them and no choice is needed.
    EXPECT_EQ(source.game(), nullptr);
    EXPECT_EQ(source.listsGame(), &game(GameId::Diamond));
    EXPECT_FALSE(source.needsGameChoice());
    EXPECT_TRUE(source.gameCode.empty());
    EXPECT_EQ(source.describe(), "Diamond/Pearl species archive, 501 records");
    EXPECT_EQ(source.asGame(GameId::Pearl)->game(), &game(GameId::Pearl));
    EXPECT_FALSE(source.asGame(GameId::Platinum));
}

TEST(ResolveLone, A508MemberArchiveLeavesTheChoiceToTheUser)
{
    const Bytes bytes = stampedArchive(508, kSpeciesMark);
    const SourceResolution resolved = resolveBytes(bytes);
    ASSERT_EQ(resolved.status, Status::Opened) << resolved.reason;
    const SpeciesSource& source = *resolved.source;
    EXPECT_EQ(source.firstRecord, 4116);
    EXPECT_EQ(source.candidates,
              (std::vector<GameId>{GameId::Platinum, GameId::HeartGold, GameId::SoulSilver}));
    // With Platinum and HeartGold both possible, no one species list can be chosen, so listsGame()
    // stays null until the user picks a game. The record positions depend on the member count
    // alone and are known already.
    EXPECT_TRUE(source.needsGameChoice());
    EXPECT_EQ(source.listsGame(), nullptr);
    EXPECT_EQ(source.describe(), "Platinum, HeartGold or SoulSilver species archive, 508 records");
    const std::optional<SpeciesSource> platinum = source.asGame(GameId::Platinum);
    ASSERT_TRUE(platinum);
    EXPECT_FALSE(platinum->needsGameChoice());
    EXPECT_EQ(platinum->describe(), "Platinum species archive, 508 records");
    // Narrowing to one game keeps the positions: record 507, the last of 508, is stamped 507 - 256
    // = 251.
    EXPECT_EQ(stampAt(bytes, *platinum, 507), std::make_pair(507 & 0xFF, +kSpeciesMark));
}

TEST(ResolveLone, TheGameAskedForMustFitTheMemberCount)
{
    // A count of 501 fits Diamond and Pearl, 508 fits the other three, and 600 fits none. With a
    // game asked for, 600 members is a refusal, whereas the same archive without one is
    // Questionable in the next test.
    const struct
    {
        int members;
        GameId asked;
        bool opened;
    } cases[] = {
        {501, GameId::Diamond, true},    {501, GameId::Pearl, true},
        {501, GameId::Platinum, false},  {501, GameId::SoulSilver, false},
        {508, GameId::Platinum, true},   {508, GameId::HeartGold, true},
        {508, GameId::SoulSilver, true}, {508, GameId::Diamond, false},
        {600, GameId::Diamond, false},   {600, GameId::HeartGold, false},
    };
    for (const auto& c : cases) {
        const SourceResolution resolved = resolveBytes(stampedArchive(c.members, 1), c.asked);
        const std::string label =
            std::to_string(c.members) + " as " + std::string(game(c.asked).name);
        if (c.opened) {
            ASSERT_EQ(resolved.status, Status::Opened) << label << ": " << resolved.reason;
            EXPECT_EQ(resolved.source->game(), &game(c.asked)) << label;
            continue;
        }
        EXPECT_EQ(resolved.status, Status::Refused) << label;
        EXPECT_EQ(resolved.reason, "The archive holds " + std::to_string(c.members) +
                                       " members, but " + std::string(game(c.asked).name) +
                                       "'s species archive holds " +
                                       std::to_string(game(c.asked).memberCount) + ".")
            << label;
    }
}

// What the window asks "Open it anyway?" about; the positions are those such an open has
// always used.
TEST(ResolveLone, AFileThatIsNoGamesArchiveIsQuestionable)
{
    Bytes damaged = stampedArchive(501, 1);
    // Offset 16 is where the allocation table's tag begins, just after the NARC header, so the
    // start of the file still reads as an archive.
    damaged[16] = 'X';
    const struct
    {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"600 members", stampedArchive(600, 1),
         "The archive holds 600 members, but the species archive of every game holds 501 "
         "(Diamond, Pearl) or 508 (Platinum, HeartGold, SoulSilver)."},
        {"damaged table", damaged, "The archive has no file allocation table where one belongs."},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'},
         "This is not a NARC archive: the file does not begin with \"NARC\"."},
        {"empty", Bytes{}, "This is not a NARC archive: the file does not begin with \"NARC\"."},
    };
    for (const auto& c : cases) {
        const SourceResolution resolved = resolveBytes(c.bytes);
        ASSERT_EQ(resolved.status, Status::Questionable) << c.what;
        EXPECT_EQ(resolved.reason, c.reason) << c.what;
        const SpeciesSource& source = *resolved.source;
        EXPECT_EQ(source.kind, SourceKind::LoneArchive);
        // The fallback is the 501-member layout whatever the file holds, while archiveLength stays
        // the file's real size. For "hello" that is a length of 5 with the first record at 4060,
        // so records may lie past the end.
        EXPECT_EQ(source.firstRecord, 4060);
        EXPECT_EQ(source.memberCount, 501);
        EXPECT_EQ(source.archiveLength, static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(source.listsGame(), &game(GameId::Diamond));
    }
    // The fallback fits Diamond and Pearl only: asking for Pearl narrows it to that game, asking
    // for Platinum ends in a refusal that adds a sentence to the reason.
    EXPECT_EQ(resolveBytes(damaged, GameId::Pearl).source->game(), &game(GameId::Pearl));
    const SourceResolution asPlatinum = resolveBytes(damaged, GameId::Platinum);
    EXPECT_EQ(asPlatinum.status, Status::Refused);
    EXPECT_EQ(asPlatinum.reason, "The archive has no file allocation table where one belongs. "
                                 "It is not a Platinum species archive.");
}

// An evolution or level-up file has the species file's member count; each is told by what its
// members hold and refused by its kind, alone or where an image keeps its species file, so that
// nothing is ever read or written as species data in it (not even after "Open it anyway?").
TEST(ResolveSource, EachKindOfArchiveInThePlaceOfTheSpeciesFile)
{
    for (const Game& g : allGames()) {
        const struct
        {
            const char* kind;
            Bytes archive;
            const char* refusal; // nullptr: opened as the species file
        } kinds[] = {
            {"species", test::speciesArchive(g), nullptr},
            {"stamped species", stampedArchive(g.memberCount, kSpeciesMark), nullptr},
            {"evolutions", test::evolutionArchive(g),
             "This is an evolution file, not a species file."},
            {"level-up moves", test::levelUpArchive(g),
             "This is a level-up move file, not a species file."},
        };
        for (const auto& k : kinds) {
            const std::string label = std::string(g.name) + ", " + k.kind;
            // Each archive is tried both as a file of its own and at the game's species path
            // inside an otherwise normal image.
            const SourceResolution lone = resolveBytes(k.archive);
            const SourceResolution inImage = resolveBytes(gameImage(g, k.archive).bytes());
            if (k.refusal == nullptr) {
                EXPECT_EQ(lone.status, Status::Opened) << label << ": " << lone.reason;
                ASSERT_EQ(inImage.status, Status::Opened) << label << ": " << inImage.reason;
                EXPECT_EQ(inImage.source->memberCount, g.memberCount) << label;
                continue;
            }
            // The status must be Refused and not Questionable: without a source there is nothing
            // to force open.
            EXPECT_EQ(lone.status, Status::Refused) << label;
            EXPECT_FALSE(lone.source.has_value()) << label;
            EXPECT_EQ(lone.reason, k.refusal) << label;
            EXPECT_EQ(resolveBytes(k.archive, g.id).reason, k.refusal) << label;
            EXPECT_EQ(inImage.status, Status::Refused) << label;
            EXPECT_NE(inImage.reason.find(std::string(g.speciesPath) + " is not species data. " +
                                          k.refusal),
                      std::string::npos)
                << label << ": " << inImage.reason;
        }
    }
}

// Decided by content, whatever the name says.
TEST(ResolveSource, ReadsTheFileByItsContentNotItsName)
{
    test::TempDir dir;
    const auto loneAsImage = dir.path() / "game.nds";
    const auto imageAsLone = dir.path() / "personal.narc";
    test::writeBytes(loneAsImage, stampedArchive(501, kSpeciesMark));
    gameImage(game(GameId::HeartGold)).write(imageAsLone);

    const SourceResolution lone = resolveSource(loneAsImage.string());
    ASSERT_EQ(lone.status, Status::Opened) << lone.reason;
    EXPECT_EQ(lone.source->kind, SourceKind::LoneArchive);
    EXPECT_EQ(lone.source->path, loneAsImage.string());

    const SourceResolution image = resolveSource(imageAsLone.string(), GameId::HeartGold);
    ASSERT_EQ(image.status, Status::Opened) << image.reason;
    EXPECT_EQ(image.source->kind, SourceKind::CartridgeImage);
    const Bytes bytes = test::readAll(imageAsLone);
    // Record 501 exists only in a 508-member archive, so this also shows that HeartGold's count
    // was used; 501 & 0xFF is 245.
    EXPECT_EQ(stampAt(bytes, *image.source, 501), std::make_pair(501 & 0xFF, +kSpeciesMark));
    EXPECT_NE(stampAt(bytes, *image.source, 0).second, kDecoyMark);
}

TEST(ResolveSource, FindsTheSpeciesFileFarIntoALargeImage)
{
    test::TempDir dir;
    const auto path = dir.path() / "large.nds";
    // 128 MiB is 134,217,728 bytes. The data is placed 256 KiB before the end, at 133,955,584, so
    // the species file is found only by following offsets far into the image.
    constexpr std::int64_t kSize = std::int64_t{128} << 20;
    gameImage(game(GameId::Platinum)).dataAt(kSize - (256 << 10)).imageSize(kSize).write(path);
    ASSERT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(kSize));

    const SourceResolution resolved = resolveSource(path.string());
    ASSERT_EQ(resolved.status, Status::Opened) << resolved.reason;
    const SpeciesSource& source = *resolved.source;
    EXPECT_GT(source.archiveStart, kSize - (256 << 10));
    EXPECT_EQ(source.game(), &game(GameId::Platinum));
    // The cast fits, as 128 MiB is far below the limit of 2,147,483,647. ReadByte counts positions
    // from 1, so + 1 reads the record's first byte, 503 & 0xFF = 247, and + 2 reads its mark.
    const auto position = static_cast<std::int32_t>(source.recordPosition(503));
    EXPECT_EQ(HexFunctions::ReadByte(path.string(), position + 1), 503 & 0xFF);
    EXPECT_EQ(HexFunctions::ReadByte(path.string(), position + 2), kSpeciesMark);
}

TEST(ResolveSource, AFileThatCannotBeOpenedThrows)
{
    test::TempDir dir;
    // A file that cannot be read has no content to judge, so the failure is an exception and not a
    // Refused or Questionable status. A directory counts as such a file too.
    EXPECT_THROW(resolveSource((dir.path() / "missing.nds").string()), FileAccessError);
    EXPECT_THROW(resolveSource(dir.path().string()), FileAccessError);
}

} // namespace
} // namespace morvane
