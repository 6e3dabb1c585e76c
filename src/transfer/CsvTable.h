// The export as CSV: one row per species, one column per scalar of its JSON (nested keys
// joined with '.', array positions as numbers: "types.0.text"), the TM and HM numbers as one
// cell each ("6 9 10") or, for spreadsheets, as one 1/0 column per machine ("tm01" … "hm08").
// Cells are quoted as RFC 4180 says.
#pragma once

#include "SpeciesJson.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

enum class MachineCells
{
    List,    // "tms" and "hms", the checked numbers separated by spaces
    Columns, // "tm01" … "tm92", "hm01" … "hm08", each 1 or 0
};

std::string csvHeader(const Json& species, MachineCells machines = MachineCells::List);

// What the export writes for one species as CSV, straight from its record (the same cells as
// csvRow of its JSON): the row of its values, or with `names` the header row its columns make.
enum class CsvLine
{
    Names,
    Values,
};
// `moreColumns`, when given, adds columns after the species' own, as groups of cells:
// {"evo1": {"method": …, "param": …}} makes evo1.method, evo1.param.
void appendSpeciesCsv(std::string& out, const SpeciesSource& source, int position,
                      const SpeciesRecord& record, MachineCells machines, CsvLine line,
                      const Json* moreColumns = nullptr);
std::string csvRow(const Json& species, MachineCells machines = MachineCells::List);

// One row of species data: the object its cells make, and the cells refused on the way (a
// TM/HM cell other than 1 or 0, a cell of "tms" that is not numbers), which are left out of it.
struct CsvSpecies
{
    Json species;
    std::vector<RefusedValue> refused;
};

// The species objects of a CSV text with a header row, in either shape of the machines, its
// cells separated by ',' or, when the header has ';' and no ',', by ';' (as spreadsheets of
// many countries save it); a byte order mark before it is skipped. Empty cells are left out;
// "true" and "false" (in any case) become booleans, whole numbers numbers. Throws Refusal for
// malformed text, and for TM/HM columns that are not all there or are given twice.
std::vector<CsvSpecies> speciesFromCsv(std::string_view text);

// The separator of the header line: ';' when it has ';' and no ',' outside quotes, else ','.
char csvSeparator(std::string_view text);

// The most rows, and cells in one row, that parseCsv accepts before it throws Refusal.
struct CsvLimits
{
    std::size_t rows = SIZE_MAX;
    std::size_t cellsPerRow = SIZE_MAX;
};

// The CSV text split into rows of cells (exposed for tests of the quoting).
std::vector<std::vector<std::string>> parseCsv(std::string_view text, CsvLimits limits = {},
                                               char separator = ',');

} // namespace morvane::cli
