// Every field of the field table, walked from the table alone: a value entered as typing would,
// encoded into the record's bytes, decoded again, written as the export's JSON and CSV (both
// shapes of the machines) and imported from each back into the same bytes.
#include "CsvTable.h"
#include "DiamondGame.h"
#include "FieldInputs.h"
#include "FieldTable.h"
#include "RecordEntry.h"
#include "SpeciesJson.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::dp;

// The record of zeros with the assignments entered, as an import enters them.
RecordBytes imported(const std::vector<cli::Assignment>& assignments, const Game& game)
{
    const RecordBytes zeros{};
    SpeciesRecord record = decode(zeros, game);
    for (const cli::Assignment& a : assignments) {
        cli::enterValue(record, cli::resolvedEntry(record, a, game), game);
    }
    return encode(record, zeros, game);
}

RecordBytes throughJson(const SpeciesSource& source, const SpeciesRecord& record)
{
    std::string text;
    cli::appendSpeciesJson(text, source, 0, record);
    std::vector<cli::RefusedValue> refused;
    const auto assignments = cli::assignmentsFrom(cli::Json::parse(text), refused);
    EXPECT_TRUE(refused.empty()) << text;
    return imported(assignments, *source.listsGame());
}

RecordBytes throughCsv(const SpeciesSource& source, const SpeciesRecord& record,
                       cli::MachineCells machines)
{
    std::string text;
    cli::appendSpeciesCsv(text, source, 0, record, machines, cli::CsvLine::Names);
    cli::appendSpeciesCsv(text, source, 0, record, machines, cli::CsvLine::Values);
    const auto rows = cli::speciesFromCsv(text);
    EXPECT_EQ(rows.size(), 1u) << text;
    if (rows.size() != 1) {
        return {};
    }
    EXPECT_TRUE(rows[0].refused.empty()) << text;
    std::vector<cli::RefusedValue> refused;
    const auto assignments = cli::assignmentsFrom(rows[0].species, refused);
    EXPECT_TRUE(refused.empty()) << text;
    return imported(assignments, *source.listsGame());
}

TEST(FieldRoundTrip, EveryFieldComesBackThroughEntryEncodeJsonAndCsv)
{
    const Game& game = dp();
    const SpeciesSource source = standardArchiveSource({}, {GameId::Diamond, GameId::Pearl});
    const RecordBytes zeros{};
    const SpeciesRecord base = decode(zeros, game);
    for (const FieldSpec& field : fieldTable()) {
        for (const int value : test::roundTripValues(field, game)) {
            const std::string what = field.cliName + "=" + std::to_string(value);
            SpeciesRecord entered = base;
            const EntryResult result = enterField(entered, field.id, std::to_string(value), game);
            ASSERT_TRUE(result.accepted) << what << ": " << result.reason;
            EXPECT_EQ(entered[field.id], value) << what;
            SpeciesRecord others = entered;
            others[field.id] = base[field.id];
            EXPECT_EQ(others, base) << what << " changed another field";

            const RecordBytes bytes = encode(entered, zeros, game);
            EXPECT_NE(bytes, zeros) << what;
            EXPECT_EQ(decode(bytes, game), entered) << what;

            EXPECT_EQ(throughJson(source, entered), bytes) << what;
            EXPECT_EQ(throughCsv(source, entered, cli::MachineCells::List), bytes) << what;
            EXPECT_EQ(throughCsv(source, entered, cli::MachineCells::Columns), bytes) << what;
        }
    }
}

} // namespace
} // namespace morvane
