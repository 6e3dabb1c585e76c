/*
 * Writes species as CSV lines and reads such a sheet back as one Json object per row. Writing has
 * two routes, flatten over a Json tree and CsvValues fed by writeSpeciesValues; either one makes
 * its name line and its value line by the same walk, so the cells line up. Reading parses the text
 * within limits, checks the header before it looks at the rows, then converts the cells and puts
 * them at their columns' dotted paths. A cell that cannot be converted is noted with its row,
 * while a misshapen table throws Refusal and ends the reading.
 */
#include "CsvTable.h"

#include "AsciiCase.h"
#include "BoxNumbers.h"
#include "CliErrors.h"
#include "CliEvolutions.h"
#include "Games.h"
#include "LevelUpJson.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace morvane::cli {
namespace {

using Cell = std::pair<std::string, std::string>; // column name, value

// The key must be one of kMachineGroups, since the search result is dereferenced as it is; flatten
// asks only for paths isMachineList accepts.
const MachineGroup& machineGroup(std::string_view key)
{
    return *std::find_if(kMachineGroups.begin(), kMachineGroups.end(),
                         [&](const MachineGroup& group) { return group.key == key; });
}

// "tm01" … "hm08" as 1/0 columns, in flag order.
void machineColumns(const Json& node, const MachineGroup& group, std::vector<Cell>& cells)
{
    // One slot more than the group has machines, so that number n sits at index n and slot 0 is
    // spare. A number past the group's count makes .at() throw.
    std::vector<bool> checked(static_cast<std::size_t>(group.count) + 1);
    for (const Json& n : node) {
        checked.at(n.get<std::size_t>()) = true;
    }
    for (int n = 1; n <= group.count; ++n) {
        cells.emplace_back(machineFieldName(group.firstFlag + n - 1),
                           checked[static_cast<std::size_t>(n)] ? "1" : "0");
    }
}

// Walks the tree depth first and joins keys and array indexes with dots, so {"evo1":{"method":4}}
// gives the cell evo1.method with the value 4. A null gives an empty cell and so keeps its column;
// an empty object gives no cell.
void flatten(const Json& node, const std::string& path, std::vector<Cell>& cells,
             MachineCells machines)
{
    const auto child = [&](const std::string& key) {
        return path.empty() ? key : path + "." + key;
    };
    // Machine lists are caught before the general array case, which would write one column per
    // checked machine and so give rows of different widths.
    if (isMachineList(path) && machines == MachineCells::Columns) {
        machineColumns(node, machineGroup(path), cells);
    } else if (isMachineList(path)) {
        std::string joined;
        for (const Json& n : node) {
            if (!joined.empty()) {
                joined += ' ';
            }
            joined += n.dump();
        }
        cells.emplace_back(path, joined);
    } else if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            flatten(value, child(key), cells, machines);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            flatten(node[i], child(std::to_string(i)), cells, machines);
        }
    } else if (node.is_string()) {
        cells.emplace_back(path, node.get<std::string>());
    } else if (node.is_null()) {
        cells.emplace_back(path, "");
    } else {
        cells.emplace_back(path, node.dump());
    }
}

// A cell with a comma, quote or line break is wrapped in quotes and its own quotes are doubled:
// a"b becomes "a""b". parseCsv undoes this.
void appendCell(std::string& out, std::string_view cell)
{
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

// The export's values of a species as one CSV line of its cells or of its column names.
class CsvValues : public ExportValues
{
public:
    CsvValues(std::string& out, MachineCells machines, CsvLine line)
        : m_out(out), m_machines(machines), m_names(line == CsvLine::Names)
    {}

    void number(std::string_view path, long long value) override
    {
        cell(path, std::to_string(value));
    }
    void text(std::string_view path, std::string_view text) override { cell(path, text); }
    void literal(std::string_view path, std::string_view json) override
    {
        cell(path, json == "null" ? std::string_view() : json);
    }
    void listEntry(std::string_view path, int index, const std::string_view* text) override
    {
        const std::string at(path);
        cell(at + ".index", std::to_string(index));
        // Written even when there is no text, or the cells after it would shift out of their
        // columns.
        cell(at + ".text", text != nullptr ? *text : std::string_view());
    }
    void machines(std::string_view group, int firstFlag, const std::vector<bool>& checked) override
    {
        if (m_machines == MachineCells::Columns) {
            for (std::size_t n = 0; n < checked.size(); ++n) {
                cell(machineFieldName(firstFlag + static_cast<int>(n)), checked[n] ? "1" : "0");
            }
            return;
        }
        std::string joined;
        // Here index n stands for machine n + 1, so {true, false, true} is written as "1 3".
        for (std::size_t n = 0; n < checked.size(); ++n) {
            if (checked[n]) {
                joined += joined.empty() ? "" : " ";
                joined += std::to_string(n + 1);
            }
        }
        cell(group, joined);
    }
    // Columns besides the species' own: each inner value of `groups` ({"evo1": {"method":
    // …}}) as the column "evo1.method", a group that is no object as a column of its own name;
    // a null as an empty cell.
    void columns(const Json& groups)
    {
        for (const auto& [group, inner] : groups.items()) {
            if (!inner.is_object()) {
                jsonCell(group, inner);
                continue;
            }
            for (const auto& [key, value] : inner.items()) {
                jsonCell(group + '.' + key, value);
            }
        }
    }
    void end() { m_out += '\n'; }

private:
    void jsonCell(const std::string& name, const Json& value)
    {
        if (value.is_null()) {
            cell(name, std::string_view());
        } else if (value.is_string()) {
            cell(name, std::string_view(value.get_ref<const std::string&>()));
        } else {
            // The dumped string is a temporary that lives until the call is done, long enough for
            // the view on it.
            cell(name, std::string_view(value.dump()));
        }
    }
    // Name lines and value lines part only here: the same calls arrive for both, and m_names picks
    // which half is written. That keeps the header in step with the rows.
    void cell(std::string_view name, std::string_view value)
    {
        if (!m_first) {
            m_out += ',';
        }
        m_first = false;
        appendCell(m_out, m_names ? name : value);
    }

    std::string& m_out;
    MachineCells m_machines;
    bool m_names;
    bool m_first = true;
};

// One line of the species' column names or of its values.
std::string joinedRow(const Json& species, std::string Cell::*part, MachineCells machines)
{
    std::vector<Cell> cells;
    flatten(species, "", cells, machines);
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        appendCell(line, cells[i].*part);
    }
    return line + "\n";
}

// At most nine digits, because 999999999 still fits the int that std::stoi returns. A lone minus
// sign is no number.
bool isWholeNumber(const std::string& cell)
{
    const std::size_t start = !cell.empty() && cell[0] == '-' ? 1 : 0;
    return cell.size() > start && cell.size() - start <= 9 &&
           allDigits(std::string_view(cell).substr(start));
}

// A cell that cannot be what its column holds; the other cells are still read.
class CellRefusal : public Refusal
{
public:
    using Refusal::Refusal;
};

// The column decides before the look of the cell does: machine lists and the level-up list are
// settled first, and only then is the cell tried as a truth value, as a number and finally kept as
// text.
Json cellValue(const std::string& path, const std::string& cell)
{
    if (isMachineList(path)) {
        Json numbers = Json::array();
        // Splits at whitespace, so "1 3" becomes [1,3] and a blank cell becomes [], a list with
        // nothing checked.
        std::istringstream in(cell);
        std::string n;
        while (in >> n) {
            if (!isWholeNumber(n)) {
                throw CellRefusal("\"" + cell + "\" is not a list of numbers");
            }
            numbers.push_back(std::stoi(n));
        }
        return numbers;
    }
    // A level-up list is text even when it is one number: the import says what is wrong.
    if (path == kLevelUpKey) {
        return cell;
    }
    // Spreadsheets write their truth values in capitals.
    if (equalIgnoringAsciiCase(cell, "true") || equalIgnoringAsciiCase(cell, "false")) {
        return equalIgnoringAsciiCase(cell, "true");
    }
    if (isWholeNumber(cell)) {
        return std::stoi(cell);
    }
    return cell;
}

// Puts `value` at the column's path (`segments` of `path`), numeric segments standing for
// array positions.
void place(Json& root, const std::string& path, const std::vector<PathSegment>& segments,
           Json value)
{
    Json* node = &root;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const PathSegment& segment = segments[s];
        Json* next = nullptr;
        // A number is an array position only while the node is an array or still null; in an
        // object it serves as a key.
        if (segment.isPosition && (node->is_array() || node->is_null())) {
            const std::size_t i = segment.position;
            if (node->is_null()) {
                *node = Json::array();
            }
            // A position the row has no column for is an entry given neither by index nor by
            // text, which import reads as "keep the species' own" (a null would be refused).
            while (node->size() <= i) {
                node->push_back(Json::object());
            }
            next = &(*node)[i];
        } else {
            // Reached when one column gave this node a plain value and another wants something
            // beneath it, or when a named key meets an array. This is a plain Refusal, so
            // speciesFromCsv does not note it as a bad cell but lets it end the reading.
            if (!node->is_object() && !node->is_null()) {
                throw Refusal("column \"" + path + "\" does not fit the other columns");
            }
            next = &(*node)[segment.key];
        }
        if (s + 1 == segments.size()) {
            *next = std::move(value);
            return;
        }
        node = next;
    }
}

const std::set<std::string>& exportColumns()
{
    // Built on the first call and kept. The shape is flattened once for each form of machine
    // cells, so the joined column and the single machine columns are both known; the set drops
    // names that come out twice.
    static const std::set<std::string> names = [] {
        std::vector<Cell> cells;
        flatten(exportShape(), "", cells, MachineCells::List);
        flatten(exportShape(), "", cells, MachineCells::Columns);
        std::set<std::string> all;
        for (const Cell& cell : cells) {
            all.insert(cell.first);
        }
        for (const std::string& column : evolutionCsvColumnNames()) {
            all.insert(column);
        }
        all.insert(std::string(kLevelUpKey));
        return all;
    }();
    return names;
}

// Where a TM/HM column's name says its group and number: "tm05" is TM05, "hm08" HM08.
struct MachineColumn
{
    const MachineGroup* group;
    int number; // 1 … group->count
};

std::optional<MachineColumn> machineColumn(const std::string& name)
{
    // The entries keep pointers into kMachineGroups, and requireWholeMachineGroups compares those
    // addresses to tell the groups apart, so loops over the groups must go by reference.
    static const std::map<std::string, MachineColumn, std::less<>> columns = [] {
        std::map<std::string, MachineColumn, std::less<>> byName;
        for (const MachineGroup& group : kMachineGroups) {
            for (int n = 1; n <= group.count; ++n) {
                byName.emplace(machineFieldName(group.firstFlag + n - 1), MachineColumn{&group, n});
            }
        }
        return byName;
    }();
    const auto found = columns.find(name);
    return found == columns.end() ? std::nullopt : std::optional(found->second);
}

// The TMs (or HMs) come as one cell or as one column each, all of them: a column left out
// would clear that machine.
void requireWholeMachineGroups(const std::vector<std::string>& header)
{
    for (const MachineGroup& group : kMachineGroups) {
        // The count equals the number of different machines only because requireExportColumns has
        // already refused duplicate names.
        const auto columns = std::count_if(header.begin(), header.end(), [&](const auto& name) {
            const auto column = machineColumn(name);
            return column && column->group == &group;
        });
        const std::string first = machineFieldName(group.firstFlag);
        const std::string last = machineFieldName(group.firstFlag + group.count - 1);
        if (columns > 0 && std::find(header.begin(), header.end(), group.key) != header.end()) {
            throw Refusal("the column \"" + std::string(group.key) + "\" and the columns " + first +
                          "-" + last + " both give the same machines; keep one of them");
        }
        if (columns > 0 && columns < group.count) {
            throw Refusal("the columns " + first + "-" + last + " come all or none (" +
                          std::to_string(columns) + " of " + std::to_string(group.count) +
                          " are here)");
        }
    }
}

// A 1/0 cell of a TM/HM column, put into its group's list of checked machines.
void placeMachineCell(Json& species, const MachineColumn& column, const std::string& cell)
{
    // A blank cell is refused as well, since it does not say whether the machine is to be cleared.
    if (cell != "0" && cell != "1") {
        throw CellRefusal("\"" + cell + "\" is not 1 (checked) or 0 (cleared)");
    }
    // Indexing creates the list even for a 0, so a group with all its machines cleared arrives as
    // [] and not as a missing key.
    Json& list = species[std::string(column.group->key)];
    if (list.is_null()) {
        list = Json::array();
    }
    if (cell == "1") {
        list.push_back(column.number);
    }
}

// Only the export's own columns, each once: anything else would be misread or skipped.
void requireExportColumns(const std::vector<std::string>& header)
{
    const std::set<std::string>& known = exportColumns();
    std::set<std::string> seen;
    for (const std::string& name : header) {
        if (known.count(name) == 0) {
            throw Refusal("\"" + name + "\" is not a column of the export");
        }
        if (!seen.insert(name).second) {
            throw Refusal("the column \"" + name + "\" comes twice");
        }
    }
    requireWholeMachineGroups(header);
}

} // namespace

// Belongs with csvRow: both need the same `machines` and species trees of the same shape, or the
// names do not stand over their values.
std::string csvHeader(const Json& species, MachineCells machines)
{
    return joinedRow(species, &Cell::first, machines);
}

std::string csvRow(const Json& species, MachineCells machines)
{
    return joinedRow(species, &Cell::second, machines);
}

// Appends straight to `out` without building a Json tree. The extra columns follow the species'
// own, so the name line needs the same keys in moreColumns as the value lines.
void appendSpeciesCsv(std::string& out, const SpeciesSource& source, int position,
                      const SpeciesRecord& record, MachineCells machines, CsvLine line,
                      const Json* moreColumns)
{
    CsvValues values(out, machines, line);
    writeSpeciesValues(values, source, position, record);
    if (moreColumns != nullptr) {
        values.columns(*moreColumns);
    }
    values.end();
}

std::vector<std::vector<std::string>> parseCsv(std::string_view text, CsvLimits limits,
                                               char separator)
{
    std::vector<std::vector<std::string>> rows;
    // Checked as each cell ends, so a hostile text is refused before it fills the memory.
    const auto endCell = [&](std::vector<std::string>& row, std::string& cell) {
        if (row.size() == limits.cellsPerRow) {
            throw Refusal("a CSV row has more than " + std::to_string(limits.cellsPerRow) +
                          " cells, more than an export has columns");
        }
        row.push_back(std::move(cell));
        cell.clear();
    };
    const auto endRow = [&](std::vector<std::string>& row) {
        if (rows.size() == limits.rows) {
            throw Refusal("the CSV text has more than " + std::to_string(limits.rows) +
                          " rows, more than an export has");
        }
        rows.push_back(std::move(row));
        row.clear();
    };
    std::vector<std::string> row;
    std::string cell;
    bool inQuotes = false;
    // Tells a blank line from a row of empty cells: a line holding just "" or a lone separator is
    // a row, an empty line is skipped.
    bool rowHasContent = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            // Two quotes inside a quoted cell stand for one; without the look ahead the first
            // would be taken for the closing quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            // Quotes may also open in mid-cell, and text after the closing quote is still
            // appended: a"b,c"d is read as the one cell ab,cd.
            inQuotes = true;
            rowHasContent = true;
        } else if (c == separator) {
            endCell(row, cell);
            rowHasContent = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            if (rowHasContent || !cell.empty()) {
                endCell(row, cell);
                endRow(row);
            }
            row.clear();
            cell.clear();
            rowHasContent = false;
        } else {
            cell += c;
            rowHasContent = true;
        }
    }
    if (inQuotes) {
        throw Refusal("the CSV text ends inside a quoted cell");
    }
    if (rowHasContent || !cell.empty()) {
        endCell(row, cell);
        endRow(row);
    }
    return rows;
}

// Looks only at the first line, outside quotes. A comma there decides at once and a semicolon
// counts only if the line has none: a;b gives a semicolon, a;b,c a comma. A doubled quote flips
// inQuotes twice and so changes nothing.
char csvSeparator(std::string_view text)
{
    bool inQuotes = false;
    bool semicolon = false;
    for (const char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '\n' || c == '\r')) {
            break;
        } else if (!inQuotes && c == ',') {
            return ',';
        } else if (!inQuotes && c == ';') {
            semicolon = true;
        }
    }
    return semicolon ? ';' : ',';
}

std::vector<CsvSpecies> speciesFromCsv(std::string_view text)
{
    // Spreadsheets often save UTF-8 with a byte order mark, which is no part of the first name.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::size_t longestList = 0;
    for (const Game& game : allGames()) {
        longestList = std::max(longestList, game.species.size());
    }
    // The limits follow from the known games: a row for each species of the longest list plus the
    // header, and as many cells as there are known columns.
    const auto rows = parseCsv(text, {longestList + 1, exportColumns().size()}, csvSeparator(text));
    if (rows.empty()) {
        throw Refusal("the CSV text has no header row");
    }
    const std::vector<std::string>& header = rows.front();
    requireExportColumns(header);
    // What each column is, found once for all the rows.
    std::vector<std::optional<MachineColumn>> machineColumns;
    std::vector<bool> machineLists;
    // An empty cell clears its evolution entry's word, or its species' level-up list.
    std::vector<bool> clearingColumns;
    std::vector<std::vector<PathSegment>> paths;
    for (const std::string& name : header) {
        machineColumns.push_back(machineColumn(name));
        machineLists.push_back(isMachineList(name));
        clearingColumns.push_back(isEvolutionCsvColumn(name) || name == kLevelUpKey);
        paths.push_back(pathSegments(name));
    }
    std::vector<CsvSpecies> species;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        // A stray separator would move later values under the wrong columns, so one row of another
        // length ends the reading.
        if (rows[r].size() != header.size()) {
            // The species, when the row shows it before the cells went astray.
            const auto name = std::find(header.begin(), header.end(), "name") - header.begin();
            // The search gives header.size() when there is no name column; the test against it
            // below keeps that case from reading a cell.
            const auto at = static_cast<std::size_t>(name);
            const std::string species = at < rows[r].size() && at < header.size()
                                            ? " (" + rows[r][at] + ")"
                                            : std::string();
            // The header is row 1, hence r + 1. Blank lines were dropped by parseCsv and are not
            // counted.
            throw Refusal("row " + std::to_string(r + 1) + species + " has " +
                          std::to_string(rows[r].size()) + " cells, the header " +
                          std::to_string(header.size()));
        }
        CsvSpecies row{Json::object(), {}};
        for (std::size_t c = 0; c < header.size(); ++c) {
            // Only CellRefusal is caught, so a bad cell is noted and its neighbours are still
            // read, while other refusals go up to the caller.
            try {
                if (const auto& column = machineColumns[c]) {
                    placeMachineCell(row.species, *column, rows[r][c]);
                } else if (!rows[r][c].empty() || machineLists[c] || clearingColumns[c]) {
                    // A blank cell in an ordinary column does not get here, and its key stays
                    // absent. Blank machine lists and clearing columns do, as [] and as an empty
                    // text, so that they can clear something.
                    place(row.species, header[c], paths[c], cellValue(header[c], rows[r][c]));
                }
            } catch (const CellRefusal& refusal) {
                row.refused.push_back({header[c], refusal.what()});
            }
        }
        species.push_back(std::move(row));
    }
    return species;
}

} // namespace morvane::cli
