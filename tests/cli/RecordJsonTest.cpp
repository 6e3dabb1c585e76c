// The export's JSON built from the decoded record against the JSON of the editor's loaded view.
#include "RecordJson.h"

#include "EditorTestSupport.h"
#include "RecordReader.h"
#include "SpeciesJson.h"
#include "SpeciesTable.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(RecordJson, IsTheJsonOfWhatTheEditorShows)
{
    for (const unsigned seed : {1u, 2u}) {
        std::map<int, RecordBytes> records;
        for (int r = 0; r < RecordLayout::kRecordCount; ++r) {
            records[r] = test::variedRecord(r, seed);
        }
        test::EditorFile file(records);
        const auto read = readListRecords(file.file().string());
        for (int p = 0; p < kSpeciesCount; ++p) {
            const std::string fromEditor = cli::speciesJson(file.load(p)).dump();
            ASSERT_EQ(cli::speciesJson(p, decode(read[static_cast<std::size_t>(p)])).dump(),
                      fromEditor)
                << "seed " << seed << ", position " << p;
        }
    }
}

} // namespace
} // namespace morvane
