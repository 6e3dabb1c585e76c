// The export's replacement of OUT, in process, so that the data layer's seam can fail the write
// of the temporary file as a full disk would.
#include "OutputFile.h"

#include "CliErrors.h"
#include "DataFile.h"
#include "NarcFixture.h"
#include "RunCli.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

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
        detail::setFaultPlan(std::nullopt);
        EXPECT_EQ(test::textOf(out), "old");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"species.json"});
    }
    cli::writeOutputFile(out.string(), "new");
    EXPECT_EQ(test::textOf(out), "new");
}

} // namespace
} // namespace morvane
