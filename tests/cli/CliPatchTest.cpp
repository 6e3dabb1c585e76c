// patch and apply-patch as the real tool: round trips on images of each game with changed
// records and a file moved past the used size, the output put in place only when it is right,
// and xdelta through xdelta3.
#include "BpsPatch.h"
#include "Crc32.h"
#include "GameImages.h"
#include "LittleEndian.h"
#include "NarcFixture.h"
#include "RunCli.h"
#include "SampleArchive.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test::runCli;
using Bytes = std::vector<std::uint8_t>;

// Runs the command line tool in a temporary folder and judges it by exit status, messages and the
// files it leaves. writeImages builds three images there: orig.nds is the source, edited.nds has
// only changed species fields, and mod.nds also has the species file moved. Each test calls it
// before any patch command, since the other steps read those files. A successful round trip is
// proved by comparing the applied output with the target byte for byte, a refusal by its message
// and by the output not appearing or not changing. The environment is changed only through
// ScopedVariable, which puts the old value back.
bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// PATH (or another variable) set for one scope.
class ScopedVariable
{
public:
    // Keeps the pointer, not a copy, so the name must outlive this object; the callers pass string
    // literals.
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        // Copied into a string before setenv, because the pointer from getenv may no longer hold
        // the old value afterwards.
        m_old = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        // A variable that was unset is removed again, while one that was set but empty gets its
        // empty value back.
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    // Empty when the variable was not set at all, which differs from an empty string.
    std::optional<std::string> m_old;
};

// Asks the shell, so the answer depends on the PATH in force at the time of the call.
bool haveXdelta()
{
    return std::system("command -v xdelta3 >/dev/null 2>&1") == 0;
}

// googletest builds a new fixture for each test, so each starts with an empty folder of its own;
// within one test the files stay from one run of the tool to the next.
class CliPatch : public ::testing::Test
{
protected:
    // orig.nds: an image of the game. mod.nds: the same with two species edited, and then the
    // species file grown by 64 bytes, which moves it past the used size.
    void writeImages(const Game& game)
    {
        const test::NdsImageBuilder builder = test::gameImage(game, cli::sampleArchive(game));
        builder.write(path("orig.nds"));
        // Overwriting is allowed because the round trip test calls this once for each game in the
        // same folder; without it the second call would throw.
        fs::copy_file(path("orig.nds"), path("mod.nds"), fs::copy_options::overwrite_existing);
        ASSERT_EQ(runCli({"set", "mod.nds", "1", "speed=120", "hp=99"}, dir.path()).status, 0);
        ASSERT_EQ(runCli({"set", "mod.nds", "4", "type2=Flying"}, dir.path()).status, 0);
        // Taken after the two edits and before the move, so this image differs from orig.nds by
        // the species fields alone.
        fs::copy_file(path("mod.nds"), path("edited.nds"), fs::copy_options::overwrite_existing);
        Bytes image = test::readAll(path("mod.nds"));
        const int id = builder.layout().fileIds.at(std::string(game.speciesPath));
        // An allocation entry is 8 bytes, the start offset and then the end offset, each a 32-bit
        // little-endian number. For id 3 the entry is 24 bytes into the table and the end is read
        // at 28.
        const auto entry = static_cast<std::size_t>(builder.layout().allocationOffset) + 8 * id;
        const std::uint32_t start = LittleEndian::u32(image, entry);
        // The end offset is exclusive, so this copies end minus start bytes. They come from
        // mod.nds and thus already hold the edits made by set.
        Bytes grown(image.begin() + start, image.begin() + LittleEndian::u32(image, entry + 4));
        // With one byte changed inside the file, a single copy from the old place cannot reproduce
        // it; the patch has to copy around the change.
        grown[50] ^= 0x01; // and changed in its new place
        // The added bytes are all different, as i * 7 is cut to a byte: 0, 7, 14 and so on, with i
        // = 37 giving 259 and so 3.
        for (int i = 0; i < 64; ++i) {
            grown.push_back(static_cast<std::uint8_t>(i * 7));
        }
        test::writeBytes(path("mod.nds"), test::withFileMoved(image, id, grown));
        // The size with the 64 added bytes, kept so that a test can measure a patch against it.
        speciesFileSize = grown.size();
    }
    fs::path path(const std::string& name) const { return dir.path() / name; }
    // Collects each entry of the folder, so comparing with an exact set also catches a temporary
    // file left behind. A set is used because directory iteration has no fixed order.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

    test::TempDir dir;
    std::size_t speciesFileSize = 0;
};

TEST_F(CliPatch, RoundTripsOnEveryGameWithCopiesOfTheMovedFile)
{
    // From the second game on, the patches and out.nds of the game before are still there, so
    // these runs also replace existing outputs.
    for (const Game& g : allGames()) {
        writeImages(g);
        const test::CliRun made =
            runCli({"patch", "orig.nds", "mod.nds", "-o", "hack.bps"}, dir.path());
        ASSERT_EQ(made.status, 0) << g.name << made.err;
        EXPECT_TRUE(contains(made.out, "hack.bps: BPS patch of ")) << made.out;
        // The moved file is copied from where it was, not written out again.
        EXPECT_LT(fs::file_size(path("hack.bps")), speciesFileSize / 20) << g.name;
        const test::CliRun applied =
            runCli({"apply-patch", "orig.nds", "hack.bps", "-o", "out.nds"}, dir.path());
        ASSERT_EQ(applied.status, 0) << g.name << applied.err;
        EXPECT_EQ(test::readAll(path("out.nds")), test::readAll(path("mod.nds"))) << g.name;

        // Edits of species alone give a patch of a few dozen bytes.
        ASSERT_EQ(runCli({"patch", "orig.nds", "edited.nds", "-o", "edit.bps"}, dir.path()).status,
                  0);
        // The BPS signature and the three CRCs take 16 bytes, which leaves 44 for the sizes and
        // the actions that carry the three changed fields.
        EXPECT_LE(fs::file_size(path("edit.bps")), 60U) << g.name;
        ASSERT_EQ(
            runCli({"apply-patch", "orig.nds", "edit.bps", "-o", "out.nds"}, dir.path()).status, 0);
        EXPECT_EQ(test::readAll(path("out.nds")), test::readAll(path("edited.nds"))) << g.name;
    }
    // The names are the same for each game, so one check after the loop covers leftovers of all of
    // them.
    EXPECT_EQ(names(), (std::set<std::string>{"orig.nds", "mod.nds", "edited.nds", "hack.bps",
                                              "edit.bps", "out.nds"}));
}

TEST_F(CliPatch, ImageIsReplacedOnlyWhenOutNamesIt)
{
    writeImages(game(GameId::Platinum));
    ASSERT_EQ(runCli({"patch", "orig.nds", "mod.nds", "-o", "hack.bps"}, dir.path()).status, 0);
    // Owner read and write only, a mode set on purpose so that the check below can tell whether
    // the replaced image keeps it.
    fs::permissions(path("orig.nds"), fs::perms::owner_read | fs::perms::owner_write);
    const test::CliRun run =
        runCli({"apply-patch", "orig.nds", "hack.bps", "-o", "orig.nds"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::readAll(path("orig.nds")), test::readAll(path("mod.nds")));
    // The mask leaves just the read, write and execute bits for owner, group and others in the
    // comparison.
    EXPECT_EQ(fs::status(path("orig.nds")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names(), (std::set<std::string>{"orig.nds", "mod.nds", "edited.nds", "hack.bps"}));
}

// A wrong image or a damaged patch: exit 1 with the reason, and OUT as it was (absent, or its
// old bytes), no temporary file left.
TEST_F(CliPatch, AWrongImageOrADamagedPatchWritesNothing)
{
    writeImages(game(GameId::HeartGold));
    ASSERT_EQ(runCli({"patch", "orig.nds", "mod.nds", "-o", "hack.bps"}, dir.path()).status, 0);
    const Bytes good = test::readAll(path("hack.bps"));
    struct Case
    {
        const char* name;
        const char* image;
        Bytes patch;
        std::string said;
    };
    // One flipped bit in the middle, with the CRC at the end left as it was, so the patch no
    // longer matches its own checksum.
    Bytes flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    // Well formed and with the right CRCs, but its last action writes past the target's end,
    // after all of the image has been written.
    const Bytes original = test::readAll(path("orig.nds"));
    // Built by hand after the signature: source size, target size, metadata length 0, then two
    // actions. An action is (length - 1) << 2 plus its kind. Kind 0 copies from the source at the
    // same place, here the whole image; for 4096 bytes its number would be 4095 << 2 = 16380. The
    // last number, 1, is kind 1 with length 1: one literal byte.
    Bytes overlong = {'B', 'P', 'S', '1'};
    for (const std::uint64_t number : {original.size(), original.size(), std::size_t{0},
                                       (original.size() - 1) << 2, std::size_t{1}}) {
        bps::appendNumber(overlong, number);
    }
    // The literal byte of the last action, the one that lands just past the target's end.
    overlong.push_back('x');
    // One value serves for source and target, since the first action alone reproduces the source
    // exactly.
    const std::uint32_t crc = crc32(0, original.data(), original.size());
    // Appends four bytes and fills them in little-endian order, the form of the three CRCs that
    // close a BPS patch.
    const auto put = [&overlong](std::uint32_t value) {
        overlong.resize(overlong.size() + 4);
        LittleEndian::put32(overlong, overlong.size() - 4, value);
    };
    put(crc); // of the source
    put(crc); // of the target
    // Must come last, as it covers everything before it, the two other CRCs included. The argument
    // is computed before put lengthens the buffer.
    put(crc32(0, overlong.data(), overlong.size()));
    // Each case spoils one thing and expects its own message. Cutting 7 bytes removes the patch's
    // CRC and three bytes of the target's. Bytes(40, 'x') needs its parentheses: with braces it
    // would be a patch of two bytes instead of forty.
    const std::vector<Case> cases = {
        {"another image", "mod.nds", good, "bad.bps is for another image: it was made for one of "},
        {"an edited image", "edited.nds", good,
         "bad.bps is for another image: it was made for one whose CRC-32 is "},
        {"cut short", "orig.nds", Bytes(good.begin(), good.end() - 7), "bad.bps is damaged: "},
        {"a changed byte", "orig.nds", flipped, "bad.bps is damaged: its CRC-32 does not match"},
        {"an action past the end", "orig.nds", overlong,
         "bad.bps is damaged: an action writes past the end of the target"},
        {"no patch", "orig.nds", Bytes(40, 'x'), "bad.bps is not a BPS patch"},
        {"an xdelta patch", "orig.nds", Bytes{0xD6, 0xC3, 0xC4, 0x00, 0x00, 0x05},
         "bad.bps is an xdelta (VCDIFF) patch: apply it with --format xdelta"},
    };
    // The pass without an output has to run first, because the other one leaves out.nds in the
    // folder.
    for (const bool outExists : {false, true}) {
        for (const Case& c : cases) {
            test::writeBytes(path("bad.bps"), c.patch);
            if (outExists) {
                test::writeBytes(path("out.nds"), {'o', 'l', 'd'});
            }
            const test::CliRun run =
                runCli({"apply-patch", c.image, "bad.bps", "-o", "out.nds"}, dir.path());
            EXPECT_EQ(run.status, 1) << c.name;
            EXPECT_TRUE(contains(run.err, c.said)) << c.name << ": " << run.err;
            EXPECT_TRUE(contains(run.err, "Nothing was written.")) << c.name << ": " << run.err;
            EXPECT_EQ(fs::exists(path("out.nds")), outExists) << c.name;
            if (outExists) {
                EXPECT_EQ(test::readAll(path("out.nds")), (Bytes{'o', 'l', 'd'})) << c.name;
            }
            // bad.bps is the test's own file, so it belongs in the set; any other extra name would
            // come from the tool.
            std::set<std::string> expected{"orig.nds", "mod.nds", "edited.nds", "hack.bps",
                                           "bad.bps"};
            if (outExists) {
                expected.insert("out.nds");
            }
            EXPECT_EQ(names(), expected) << c.name;
        }
    }
}

TEST_F(CliPatch, UsageAndOutputsThatWouldDestroyAnInput)
{
    writeImages(game(GameId::Diamond));
    ASSERT_EQ(runCli({"patch", "orig.nds", "mod.nds", "-o", "hack.bps"}, dir.path()).status, 0);
    const Bytes original = test::readAll(path("orig.nds"));
    // Status 2 is for a command line that is itself wrong, status 1 for a well formed one that
    // cannot be carried out.
    const struct
    {
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {{"patch", "orig.nds", "mod.nds"}, 2, "\"patch\" needs -o OUT"},
        {{"apply-patch", "orig.nds", "hack.bps"}, 2, "\"apply-patch\" needs -o OUT"},
        {{"patch", "orig.nds", "-o", "x.bps"}, 2, "\"patch\" takes ORIGINAL MODIFIED"},
        {{"patch", "orig.nds", "mod.nds", "-o", "x", "--format", "ips"},
         2,
         "--format takes bps or xdelta, not \"ips\""},
        {{"patch", "orig.nds", "mod.nds", "-o", "orig.nds"},
         1,
         "the output would overwrite the original image orig.nds"},
        {{"patch", "orig.nds", "mod.nds", "-o", "mod.nds"},
         1,
         "the output would overwrite the modified image mod.nds"},
        {{"apply-patch", "orig.nds", "hack.bps", "-o", "hack.bps"},
         1,
         "the output would overwrite the patch hack.bps"},
        {{"patch", "orig.nds", "absent.nds", "-o", "x.bps"}, 1, "absent.nds"},
        {{"apply-patch", "orig.nds", "hack.bps", "-o", "/dev/null"}, 1, "is not a regular file"},
    };
    for (const auto& c : cases) {
        const test::CliRun run = runCli(c.args, dir.path());
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_TRUE(contains(run.err, c.said)) << run.err;
    }
    // Two cases above name orig.nds or its patch as the output, so the image is compared with the
    // bytes read before them.
    EXPECT_EQ(test::readAll(path("orig.nds")), original);
    // x.bps is named by a usage error and by the case with an absent input; neither may create it.
    EXPECT_FALSE(fs::exists(path("x.bps")));
    EXPECT_FALSE(fs::exists(path("x")));
}

TEST_F(CliPatch, XdeltaPatchesAreMadeAndAppliedByXdelta3)
{
    if (!haveXdelta()) {
        GTEST_SKIP() << "xdelta3 is not installed (scripts/setup.sh installs it)";
    }
    // Extra options in XDELTA would change what xdelta3 does; they are not passed on.
    const ScopedVariable options("XDELTA", "-bogus");
    writeImages(game(GameId::SoulSilver));
    // A name with a leading dash must reach xdelta3 as a file and not as an option; the "--" in
    // the command below does the same for the tool's own options.
    fs::copy_file(path("orig.nds"), path("-orig.nds"));
    const test::CliRun made =
        runCli({"patch", "--format", "xdelta", "-o", "hack.xdelta", "--", "-orig.nds", "mod.nds"},
               dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const Bytes patch = test::readAll(path("hack.xdelta"));
    ASSERT_GE(patch.size(), 4U);
    // The VCDIFF signature followed by its version byte.
    EXPECT_EQ(Bytes(patch.begin(), patch.begin() + 4), (Bytes{0xD6, 0xC3, 0xC4, 0x00}));
    // No application header: the patch does not carry the files' names.
    EXPECT_FALSE(contains(std::string(patch.begin(), patch.end()), "mod.nds"));

    // Applied to orig.nds although the patch was made from -orig.nds: the contents are equal, and
    // the name plays no part.
    const test::CliRun applied =
        runCli({"apply-patch", "orig.nds", "hack.xdelta", "-o", "out.nds", "--format", "xdelta"},
               dir.path());
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(test::readAll(path("out.nds")), test::readAll(path("mod.nds")));

    // Another image, a BPS patch, a damaged one: refused, nothing written.
    fs::remove(path("out.nds"));
    ASSERT_EQ(runCli({"patch", "orig.nds", "mod.nds", "-o", "hack.bps"}, dir.path()).status, 0);
    Bytes cut(patch.begin(), patch.begin() + static_cast<long>(patch.size() / 2));
    test::writeBytes(path("cut.xdelta"), cut);
    Bytes other = test::readAll(path("orig.nds"));
    // XOR with a value other than zero changes each byte it touches, one in every 256 from 0x4000
    // on, so long stretches copied from this source come out wrong. The size stays the same.
    for (std::size_t i = 0x4000; i < other.size(); i += 0x100) {
        other[i] ^= 0x5A;
    }
    test::writeBytes(path("other.nds"), other);
    // The first two are refused with a message naming xdelta3, the third for the patch's kind,
    // which does not fit the format asked for.
    const struct
    {
        const char* image;
        const char* patch;
        const char* said;
    } cases[] = {
        {"other.nds", "hack.xdelta", "xdelta3 could not apply hack.xdelta to other.nds"},
        {"orig.nds", "cut.xdelta", "xdelta3 could not apply cut.xdelta to orig.nds"},
        {"orig.nds", "hack.bps", "hack.bps is not an xdelta (VCDIFF) patch; it is a BPS patch"},
    };
    for (const auto& c : cases) {
        const test::CliRun run = runCli(
            {"apply-patch", c.image, c.patch, "-o", "out.nds", "--format", "xdelta"}, dir.path());
        EXPECT_EQ(run.status, 1) << c.patch;
        EXPECT_TRUE(contains(run.err, c.said)) << run.err;
        EXPECT_TRUE(contains(run.err, "Nothing was written.")) << run.err;
        EXPECT_FALSE(fs::exists(path("out.nds"))) << c.patch;
    }
    // out.nds is missing from the set because it was removed before the refusals, and none of them
    // may bring it back.
    EXPECT_EQ(names(),
              (std::set<std::string>{"orig.nds", "-orig.nds", "mod.nds", "edited.nds",
                                     "hack.xdelta", "hack.bps", "cut.xdelta", "other.nds"}));
}

TEST_F(CliPatch, AMissingXdelta3IsNamedWithItsPackage)
{
    writeImages(game(GameId::Pearl));
    // A program of that name in the current folder is not taken for it.
    {
        // The inner scope closes the file, so its contents are written out before the tool runs.
        std::ofstream fake(path("xdelta3"));
        fake << "#!/bin/sh\ntouch ran\n";
    }
    // Made executable, so that a missing permission cannot be the reason it is passed over.
    fs::permissions(path("xdelta3"), fs::perms::owner_all);
    // Three ways for PATH to mean the current folder: an empty entry counts as it by convention,
    // and ":" is two empty entries.
    for (const char* searched : {"", ".", ":"}) {
        const ScopedVariable noPath("PATH", searched);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"patch", "orig.nds", "mod.nds", "-o", "hack.xdelta",
                                       "--format", "xdelta"},
              std::vector<std::string>{"apply-patch", "orig.nds", "hack.xdelta", "-o", "out.nds",
                                       "--format", "xdelta"}}) {
            if (args[0] == "apply-patch") {
                // patch has just failed and made no file, so apply-patch gets a stub that begins
                // like a VCDIFF patch. Otherwise it could be refused for its input before xdelta3
                // is looked for.
                test::writeBytes(path("hack.xdelta"), {0xD6, 0xC3, 0xC4, 0x00, 0x00});
            }
            const test::CliRun run = runCli(args, dir.path());
            EXPECT_EQ(run.status, 1) << args[0];
            EXPECT_TRUE(contains(run.err, "xdelta3 was not found on the PATH; it comes in "
                                          "Debian's package xdelta3"))
                << run.err;
            EXPECT_FALSE(fs::exists(path("out.nds")));
        }
        // Removes the stub, so the next PATH value starts from the same folder contents.
        fs::remove(path("hack.xdelta"));
    }
    EXPECT_FALSE(fs::exists(path("ran")));
}

} // namespace
} // namespace morvane
