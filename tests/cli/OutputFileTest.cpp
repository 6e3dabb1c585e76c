// The export's replacement of OUT, in process, so that the data layer's seam can fail the write
// of the temporary file as a full disk would.
#include "OutputFile.h"

#include "BpsPatch.h"
#include "CliErrors.h"
#include "DataFile.h"
#include "NarcFixture.h"
#include "RunCli.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// The order in which a directory_iterator gives its entries is unspecified, so callers should
// compare the result only where one name is expected, or use its size alone.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(OutputFile, AFullDiskLeavesOutAsItWasAndNoTemporaryFile)
{
    test::TempDir dir;
    const fs::path out = dir.path() / "species.json";
    test::writeBytes(out, {'o', 'l', 'd'});
    // Two failures are tried in turn, a write that fails with ENOSPC and a sync that fails with
    // EIO; both must give the same refusal.
    for (const detail::FaultPlan& plan :
         {detail::FaultPlan{detail::FaultPlan::Access::Write, 1, 5, ENOSPC},
          detail::FaultPlan{detail::FaultPlan::Access::Sync, 1, 0, EIO}}) {
        detail::setFaultPlan(plan);
        try {
            cli::writeOutputFile(out.string(), std::string(100, 'x'));
            ADD_FAILURE() << "the export succeeded";
        } catch (const cli::Refusal& e) {
            const std::string text = e.what();
            EXPECT_TRUE(text.starts_with("cannot write " + out.string() + ": ")) << text;
            EXPECT_TRUE(text.ends_with(out.string() + " was left as it was")) << text;
        }
        // The plan is global to the process, so it is cleared before the files are looked at.
        // ADD_FAILURE does not end the test, so this line also runs when the export wrongly
        // succeeds.
        detail::setFaultPlan(std::nullopt);
        EXPECT_EQ(test::textOf(out), "old");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"species.json"});
    }
    cli::writeOutputFile(out.string(), "new");
    EXPECT_EQ(test::textOf(out), "new");
}

// A patched image streamed into OUT: given up part-way (a full disk, a patch found damaged only
// at its end) it leaves OUT as it was; committed, it replaces it.
TEST(OutputFile, AStreamedOutputIsPutInPlaceOnlyWhenCommitted)
{
    test::TempDir dir;
    const fs::path out = dir.path() / "out.nds";
    test::writeBytes(out, {'o', 'l', 'd'});
    // Three MiB of changing bytes: i * 131 is worked out before the shift, so i = 1 gives 131 >> 7
    // = 1 and i = 128 gives 131.
    std::vector<std::uint8_t> source(3 << 20);
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<std::uint8_t>(i * 131 >> 7);
    }
    std::vector<std::uint8_t> target = source;
    // One byte differs, two MiB in, and the XOR makes sure that it does. An output that merely
    // copied the source would fail the last check.
    target[2 << 20] ^= 0xFF;
    test::writeBytes(dir.path() / "source", source);
    test::writeBytes(dir.path() / "target", target);
    {
        cli::OutputFile patch((dir.path() / "hack.bps").string());
        bps::makePatch((dir.path() / "source").string(), (dir.path() / "target").string(), patch);
        patch.commit();
    }
    // Each call opens a new OutputFile. When applyPatch throws, commit is not reached and the
    // image is destroyed uncommitted.
    const auto apply = [&] {
        cli::OutputFile image(out.string());
        bps::applyPatch((dir.path() / "source").string(), (dir.path() / "hack.bps").string(), image,
                        1U << 30);
        image.commit();
    };
    // The fault is set only after the patch has been made, so that it strikes the applying and not
    // the making.
    detail::setFaultPlan(detail::FaultPlan{detail::FaultPlan::Access::Write, 2, 100, ENOSPC});
    try {
        apply();
        ADD_FAILURE() << "the patch was applied on a full disk";
    } catch (const cli::Refusal& e) {
        EXPECT_TRUE(std::string(e.what()).ends_with(out.string() + " was left as it was"))
            << e.what();
    }
    detail::setFaultPlan(std::nullopt);
    EXPECT_EQ(test::textOf(out), "old");
    {
        // No error this time: the object just goes out of scope without a commit, which must leave
        // OUT alone too.
        cli::OutputFile abandoned(out.string());
        abandoned.write(std::vector<std::uint8_t>(10, 'x'));
    }
    EXPECT_EQ(test::textOf(out), "old");
    // Counted before the successful run, so a temporary file left by the failed or the abandoned
    // output would show as a fifth name.
    EXPECT_EQ(namesIn(dir.path()).size(), 4U); // out.nds, source, target, hack.bps
    apply();
    EXPECT_EQ(test::readAll(out), target);
}

} // namespace
} // namespace morvane
