// morvane-cli on files that are not what they should be, on hostile input, and next to another
// program saving: each case ends with exit 1, one line saying why, and the data file as it was.
#include "EditorTestSupport.h"
#include "RunCli.h"
#include "SpeciesTable.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test::linesOf;
using test::runCli;

// Every test gets a fresh archive and a copy of its bytes in before. The usual pattern is to run a
// command that must fail, pass the result to expectRefused, and then compare the file with before.
class CliSafety : public ::testing::Test
{
protected:
    CliSafety() : file(dir.path() / "personal.narc")
    {
        test::writeNarc(file, {{1, test::bulbasaurRecord()}, {2, test::bulbasaurRecord()}});
        before = test::readAll(file);
    }

    void writeText(const std::string& name, const std::string& text)
    {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }
    // Checks the exit status, the reason and that stderr holds exactly one line. It does not look
    // at the data file, so a test that cares whether something was written must compare that
    // itself. The last argument only labels a failure.
    void expectRefused(const test::CliRun& run, const std::string& part, const std::string& what)
    {
        EXPECT_EQ(run.status, 1) << what;
        EXPECT_NE(run.err.find(part), std::string::npos) << what << ": " << run.err;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << what << ": " << run.err;
    }

    // Comes before file, whose initialiser needs the folder's path.
    test::TempDir dir;
    fs::path file;
    std::vector<std::uint8_t> before;
};

TEST_F(CliSafety, ShowAndExportRefuseAFileThatIsNoArchiveUnlessForced)
{
    struct Case
    {
        const char* name;
        // Damages the archive in place, under the name that the commands are given.
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"empty", [](const fs::path& f) { test::writeBytes(f, {}); }, "This is not a NARC archive"},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, kDiamondPearlArchiveSize - 100); },
         "The archive is cut short"},
        {"3 GB of zeros",
         [](const fs::path& f) {
             test::writeBytes(f, {});
             // The long long literal is needed: 3 * 2^30 is 3,221,225,472, too large for a 32-bit
             // int.
             fs::resize_file(f, 3LL << 30); // sparse: no disk space taken
         },
         "This is not a NARC archive"},
    };
    for (const Case& c : cases) {
        // The case before left the archive damaged, so each one starts by writing a whole archive
        // again.
        test::writeNarc(file, {{1, test::bulbasaurRecord()}});
        c.make(file);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"show", "personal.narc", "0"},
              std::vector<std::string>{"export", "personal.narc"}}) {
            const auto run = runCli(args, dir.path());
            expectRefused(run, c.reason, std::string(c.name) + " " + args[0]);
            EXPECT_NE(run.err.find("--force reads it anyway"), std::string::npos) << run.err;
            // Refusal must come before any output, or a redirected export would leave a partial
            // result behind.
            EXPECT_TRUE(run.out.empty()) << c.name;
        }
        // With --force even the empty file can be shown: bytes missing from the file are then no
        // reason to fail.
        const auto forced = runCli({"show", "personal.narc", "0", "--force"}, dir.path());
        EXPECT_EQ(forced.status, 0) << c.name << forced.err;
    }
}

TEST_F(CliSafety, AFifoOrADeviceIsRefusedWithoutWaiting)
{
    // Nobody ever opens the other end. A plain open for reading would block until a writer came,
    // so a run that did not check the file's kind first would hang this test.
    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case
    {
        std::vector<std::string> args;
        std::string part;
    };
    // Unlike a damaged archive, these stay refused with --force. /dev/zero never ends, so reading
    // it to the end would never finish.
    const std::vector<Case> cases = {
        {{"show", "pipe", "0"}, "it is a FIFO (named pipe)"},
        {{"set", "pipe", "0", "hp=1", "--force"}, "it is a FIFO (named pipe)"},
        {{"check", "pipe"}, "it is a FIFO (named pipe)"},
        {{"show", "/dev/zero", "0", "--force"},
         "/dev/zero: cannot open for reading: it is a device"},
        {{"set", "/dev/zero", "0", "hp=1", "--force"}, "it is a device"},
        {{"import", "/dev/null", "all.json", "--force"}, "it is a device"},
    };
    // A valid edit, so the import case can be refused only because of its data file. It has to
    // exist before the loop runs.
    writeText("all.json", R"({"position":0,"happiness":3})");
    for (const Case& c : cases) {
        expectRefused(runCli(c.args, dir.path()), c.part, c.args[0] + " " + c.args[1]);
    }
}

TEST_F(CliSafety, HostileImportsEndQuicklyAndWriteNothing)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string part;
        // Cases that hold JSON name edit.json instead, so that the extension matches the text.
        const char* file = "edit.csv";
    };
    std::string many = "[";
    // 499 entries are one more than the species list has, so the count alone is enough to refuse
    // them.
    for (int i = 0; i < 499; ++i) {
        many += std::string(i ? "," : "") + R"({"position":0})";
    }
    many += "]";
    // Each text is small next to the work it asks for: an index of billions must not become a list
    // of that length, and 200,000 nested arrays could exhaust the stack of a parser that recurses
    // once per level.
    const std::vector<Case> cases = {
        {"a column index of billions", "position,types.99999999999\n0,1\n",
         "\"types.99999999999\" is not a column of the export"},
        {"a key index of billions", "position,tms.99999999999.index\n0,1\n",
         "is not a column of the export"},
        {"a third type", R"({"position":0,"types":[1,2,3]})",
         "\"types\" should be a list of 2 entries, as in the export", "edit.json"},
        {"an unknown nested key", R"({"position":0,"gender":{"ratio":3}})",
         "\"gender.ratio\" is not a key of the export", "edit.json"},
        {"more entries than species", many, "holds 499 entries, more than the 498", "edit.json"},
        {"a row of a million cells", "position\n" + std::string(1'000'000, ','),
         "more than an export has columns"},
        {"arrays nested 200,000 deep", std::string(200'000, '[') + std::string(200'000, ']'),
         "edit.json nests its values more than 64 levels deep", "edit.json"},
        {"objects nested 65 deep",
         [] {
             std::string deep = R"({"position":0,"baseStats":)";
             // The outer object is level 1 and this loop opens 64 more, so the innermost lies at
             // level 65, one past the limit.
             for (int i = 0; i < 64; ++i) {
                 deep += R"({"hp":)";
             }
             return deep + "1" + std::string(66, '}');
         }(),
         "nests its values more than 64 levels deep", "edit.json"},
        {"a null value", R"({"position":0,"baseStats":{"hp":null}})",
         "\"baseStats.hp\" is null: give a value, or leave the key out", "edit.json"},
        {"a null type", R"({"position":0,"types":[null,"Fire"]})", "\"types.0\" is null",
         "edit.json"},
    };
    for (const Case& c : cases) {
        writeText(c.file, c.text);
        // A steady clock, because the system time may be adjusted while the run is going. The five
        // seconds are generous; they catch work that grows with the numbers in the text rather
        // than with its length.
        const auto start = std::chrono::steady_clock::now();
        const auto run = runCli({"import", "personal.narc", c.file}, dir.path());
        expectRefused(run, c.part, c.name);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
        EXPECT_EQ(test::readAll(file), before) << c.name;
    }
    // Larger than 16 MB: refused before it is read, whether a file or the standard input.
    std::filesystem::resize_file(dir.path() / "edit.csv", 16 * 1024 * 1024 + 1);
    // edit.csv is left over from the loop and was grown to 16,777,217 bytes, a single byte over
    // the limit.
    expectRefused(runCli({"import", "personal.narc", "edit.csv"}, dir.path()),
                  "edit.csv is larger than 16 MB", "a large file");
    expectRefused(runCli({"import", "personal.narc", "-"}, dir.path(),
                         std::string(16 * 1024 * 1024 + 1, ' ')),
                  "the standard input is larger than 16 MB", "a large input");
    EXPECT_EQ(test::readAll(file), before);
}

TEST_F(CliSafety, AnImportThatCannotSaveOneSpeciesSavesNone)
{
    // Ivysaur's record lies past the end of the cut file; --force lets the import try. Every
    // record is compared with the file before the first is written, so none is.
    fs::resize_file(file, 4148 + 20);
    // Ivysaur's record 2 starts at 4060 + 44 * 2 = 4148, so the cut leaves 20 of its 44 bytes. The
    // snapshot is taken again because the fixture's copy is of the uncut file.
    before = test::readAll(file);
    writeText("edit.json", R"([{"position":0,"happiness":1},{"position":1,"happiness":2},
                              {"position":2,"happiness":3}])");
    // Bulbasaur's record is whole and could have been written, yet it must be reported as not
    // saved along with the other two.
    const auto run = runCli({"import", "personal.narc", "edit.json", "--force"}, dir.path());
    expectRefused(run,
                  "Ivysaur: cannot save the record: the record lies partly past the end of the "
                  "file, and a save never extends a file; nothing was written: the record is "
                  "unchanged. Saved: none. Not saved: Bulbasaur, Ivysaur, Venusaur.",
                  "import");
    EXPECT_EQ(test::readAll(file), before);
}

TEST_F(CliSafety, SetWaitsForAnotherSaveThenRefuses)
{
    // flock ties the lock to this open of the file, not to its access mode, so a read-only
    // descriptor is enough to hold an exclusive lock against the run's own open.
    const int other = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const auto run = runCli({"set", "personal.narc", "0", "hp=1"}, dir.path());
    ::close(other);
    expectRefused(run, "another program is saving into it", "set");
    EXPECT_EQ(test::readAll(file), before);
    // The descriptor is closed and the lock gone. The same command now succeeds, which shows that
    // the lock was the only obstacle.
    EXPECT_EQ(runCli({"set", "personal.narc", "0", "hp=1"}, dir.path()).status, 0);
}

// Two runs editing the same record at once: the second waits for the first one's lock, so
// neither edit is lost.
TEST_F(CliSafety, ConcurrentSetsOfOneRecordBothArrive)
{
    // Each run has its own working folder, so the two share nothing but the data file, which is
    // why that is passed by its full path.
    fs::create_directory(dir.path() / "a");
    fs::create_directory(dir.path() / "b");
    // Several rounds give the two runs a chance to overlap in different ways. The values change
    // each time and the file is rewritten, so a result cannot be left over from an earlier round.
    for (int round = 0; round < 5; ++round) {
        test::writeNarc(file, {{1, test::bulbasaurRecord()}});
        const std::string hp = "hp=" + std::to_string(10 + round);
        const std::string attack = "attack=" + std::to_string(20 + round);
        // launch::async forces a separate thread. The default policy may put the call off until
        // get(), and the two runs would then follow one another without ever competing. Capturing
        // by reference is fine because get() is called within the same round.
        auto first = std::async(std::launch::async, [&] {
            return runCli({"set", file.string(), "0", hp}, dir.path() / "a");
        });
        auto second = std::async(std::launch::async, [&] {
            return runCli({"set", file.string(), "0", attack}, dir.path() / "b");
        });
        const auto a = first.get();
        const auto b = second.get();
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(b.status, 0) << b.err;
        const RecordBytes record = test::readRecord(file, 1);
        // Had one run read the record before the other wrote it, its save would have put back
        // Bulbasaur's original hp of 45 or attack of 49.
        EXPECT_EQ(record[0], 10 + round);
        EXPECT_EQ(record[1], 20 + round);
    }
}

TEST_F(CliSafety, WritingCommandsRefuseAReadOnlyFile)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root: file permissions do not stop a write";
    }
    // Reading still works, so the run gets as far as opening the file for writing before it is
    // stopped.
    fs::permissions(file, fs::perms::owner_read);
    expectRefused(runCli({"set", "personal.narc", "0", "hp=1"}, dir.path()),
                  "cannot open for writing: Permission denied. Nothing was written.", "set");
    EXPECT_EQ(test::readAll(file), before);
}

TEST_F(CliSafety, ExportReplacesOutWholeKeepingItsModeAndFollowingASymlink)
{
    const fs::path out = dir.path() / "out.json";
    writeText("out.json", "previous");
    ::chmod(out.c_str(), 0640);
    // The target is relative to the link's own folder. Export is given the link, and out.json
    // behind it must receive the data.
    fs::create_symlink("out.json", dir.path() / "link.json");
    ASSERT_EQ(runCli({"export", "personal.narc", "-o", "link.json"}, dir.path()).status, 0);
    // Renaming a new file onto the path as given would have replaced the link with a regular file.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.json"));
    EXPECT_EQ(test::textOf(out), runCli({"export", "personal.narc"}, dir.path()).out);
    struct stat info
    {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions. 0640 was set beforehand because
    // it differs from what a newly created file commonly gets, so a lost mode would show.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A folder that does not exist: nothing is created, no temporary file is left.
    expectRefused(runCli({"export", "personal.narc", "-o", "none/out.json"}, dir.path()),
                  "none/out.json was left as it was", "export");
    // Counting the entries finds a leftover temporary file whatever its name. It has to happen
    // before captured is created below, which would add a fourth.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 3u) << "personal.narc, out.json and link.json only";

    // Not a regular file: written directly.
    const fs::path captured = dir.path() / "captured";
    // The run's standard output is sent to captured, so what is written to /dev/stdout must arrive
    // there, byte for byte the same as the file export.
    const auto direct =
        runCli({"export", "personal.narc", "-o", "/dev/stdout"}, dir.path(), "", captured);
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(test::textOf(captured), test::textOf(out));
}

} // namespace
} // namespace morvane
