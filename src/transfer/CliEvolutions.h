// The evolution records in the export's JSON and CSV and in the values `set` and `import`
// enter: the seven entries of a species, read, checked and planned for the save. (What `show`,
// `family` and `check --families` print of them is the command line's EvolutionTexts.h.)
#pragma once

#include "BulkEdit.h"
#include "EvolutionNames.h"
#include "EvolutionRecord.h"
#include "EvolutionSource.h"
#include "RecordJson.h"
#include "SpeciesSource.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane::cli {

// The evolution records of the source's game, index = species record: the members of the
// evolution file its companions located, read and checked. Throws Refusal saying why there
// are none (a lone species file, an image without the file, a file of another kind) and
// FileAccessError as reads do. (evolutionRecordsOf gives nothing instead of throwing.)
std::vector<EvolutionRecord> readEvolutionRecords(const SpeciesSource& source);

// The names the entries refer to, from the game's lists (which follow the game's own text when
// it was read). Keeps views into the game: it must outlive the result.
EvolutionNames evolutionNamesOf(const Game& game);

// The seven entries in the export's layout, unused ones included so that positions are kept:
// {"method":{"index":4,"text":"level"},"param":16,"target":{"index":2,"text":"Ivysaur"}}.
// A parameter naming an item, move or species is {"index","text"} like the target; a level,
// a beauty value or a parameter the method does not use is a number.
Json evolutionsJson(const EvolutionRecord& record, const EvolutionNames& names);

// The entries as the export's CSV columns: an object {"evo1":{"method","param","target"} …
// "evo7"} that the CSV's flattening turns into evo1.method, evo1.param, evo1.target …
// evo7.target. The method is its command-line name, the parameter and target as the command
// line takes them; an unused entry is three empty cells.
Json evolutionCsvColumns(const EvolutionRecord& record, const EvolutionNames& names);

// The CSV column names of the entries, evo1.method … evo7.target, and whether a column is one.
std::vector<std::string> evolutionCsvColumnNames();
bool isEvolutionCsvColumn(std::string_view column);

// An evolution value of `set`: evoN=none (or the text form, "Level 16 → Ivysaur") for a whole
// entry, evoN.method=, evoN.param=, evoN.target= for one word. N is 1-7.
struct EvolutionAssignment
{
    int entry = 0; // 0-6
    enum class Part
    {
        Whole,
        Method,
        Param,
        Target,
    } part = Part::Whole;
    std::string value;
};
// Whether FIELD=VALUE names an evolution value (evo…); then parses it. Throws UsageError for an
// evo field of another shape (evo8, evo1.level).
std::optional<EvolutionAssignment> evolutionAssignment(std::string_view text);

// The record with the values entered in order. Throws Refusal with the reason for a value that
// cannot be read (an unknown method, item, move or species) and for an entry the games cannot
// take (EvolutionChecks.h); the record is then not changed.
EvolutionRecord withEvolutionValues(EvolutionRecord record,
                                    const std::vector<EvolutionAssignment>& values,
                                    const EvolutionNames& names);

// The record an import gives: its "evolutions" (the export's seven entries, each word an
// {"index","text"} object, a number or a text) or its CSV cells (an object "evo1" … "evo7" of
// "method", "param", "target"; an entry without a method is unused), over `record` (whose last
// word stays). Throws Refusal as withEvolutionValues does, and for an entry list that is not
// seven entries.
EvolutionRecord importedEvolutions(const Json& given, EvolutionRecord record,
                                   const EvolutionNames& names);

// Takes an import entry's evolution input out of it: its "evolutions", or its CSV cells
// "evo1" … "evo7" gathered in one object; nothing when it has neither.
std::optional<Json> takeEvolutionInput(Json& species);

// The evolution records an edit makes (list position, the record after it), planned for the
// save over the archive as read: those whose bytes change, and the lines that say what changed.
struct EvolutionPlan
{
    EvolutionSave save;
    std::vector<std::string> lines; // one per word changed
    std::vector<int> positions;     // the list positions whose records change
    std::string note;               // for stderr: why evolutions given were not entered
};
EvolutionPlan planEvolutions(const EvolutionArchive& archive, const Game& game,
                             const std::vector<std::pair<int, EvolutionRecord>>& edited);
// The archive's record of a list position; throws Refusal for a record past its end.
const EvolutionRecord& evolutionRecordAt(const EvolutionArchive& archive, const Game& game,
                                         int position);
// The source's evolution file read for an edit; throws Refusal saying why there is none.
EvolutionArchive evolutionArchiveForEdit(const SpeciesSource& source);

// The evolution records an import's entries give, entered over the source's evolution file and
// planned. Throws Refusal listing every entry refused. A source without an evolution file
// (a lone species file) takes none: the plan's note says so.
EvolutionPlan plannedImportEvolutions(const SpeciesSource& source, const ImportEdits& edits);
// The same against these records (a window's, its edits not saved yet included).
EvolutionPlan plannedImportEvolutions(const EvolutionArchive& archive, const Game& game,
                                      const ImportEdits& edits);

// "Bulbasaur: evo1.param: 16 → 18", one line per word that differs between the two records.
std::vector<std::string> evolutionChangeLines(const std::string& species,
                                              const EvolutionRecord& before,
                                              const EvolutionRecord& after,
                                              const EvolutionNames& names);

} // namespace morvane::cli
