// The read that `set` and `import` plan their edits from, taken under the file's lock after the
// file was resolved: it must still be the file the records' places came from.
#include "BulkEdit.h"

#include "GameImages.h"
#include "HexFunctions.h"
#include "NarcFixture.h"

#include <gtest/gtest.h>

namespace morvane::cli {
namespace {

TEST(BulkEditRead, RefusesAFileThatNoLongerResolvesToTheSamePlaces)
{
    const Game& diamond = game(GameId::Diamond);
    const Game& platinum = game(GameId::Platinum);
    const std::vector<std::uint8_t> archive = test::stampedArchive(diamond.memberCount, 1);
    const std::vector<std::uint8_t> noArchive(archive.size(), 0);
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> resolved; // what the file held when it was resolved
        std::vector<std::uint8_t> now;      // what is put in its place before the read
        bool forced;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"unchanged", archive, archive, false, true},
        {"an image in place of the archive", archive, test::gameImage(diamond).bytes(), false,
         false},
        // The Diamond/Pearl positions such a file is taken at are the archive's own.
        {"no archive in place of the archive", archive, noArchive, false, false},
        {"no archive, forced", archive, noArchive, true, true},
        {"the lone archive in place of the image", test::gameImage(platinum).bytes(),
         test::stampedArchive(platinum.memberCount, 1), false, false},
    };
    for (const Case& c : cases) {
        const test::TempDir dir;
        const auto file = dir.path() / "species.bin";
        test::writeBytes(file, c.resolved);
        const SourceResolution resolved = resolveSource(file.string());
        ASSERT_EQ(resolved.status, SourceResolution::Status::Opened) << c.what;
        const auto other = dir.path() / "other.bin";
        test::writeBytes(other, c.now);
        std::filesystem::rename(other, file);
        if (c.taken) {
            EXPECT_NO_THROW(readListRecordsOf(*resolved.source, c.forced)) << c.what;
        } else {
            EXPECT_THROW(readListRecordsOf(*resolved.source, c.forced), FileAccessError) << c.what;
        }
    }
}

} // namespace
} // namespace morvane::cli
