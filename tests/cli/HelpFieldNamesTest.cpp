// The help texts that name fields or --where keys: every name they give is one the command line
// takes, and `set --help` lists every field of the field table.
#include "Cli.h"
#include "CliErrors.h"
#include "CommandLine.h"
#include "DiamondGame.h"
#include "FieldTable.h"
#include "SpeciesSelection.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

// The text between `start` (excluded) and the first `end` after it; empty when not found.
std::string between(const std::string& text, const std::string& start, const std::string& end)
{
    const auto from = text.find(start);
    if (from == std::string::npos)
        return {};
    const auto begin = from + start.size();
    const auto to = text.find(end, begin);
    return to == std::string::npos ? std::string() : text.substr(begin, to - begin);
}

std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        const auto at = text.find(separator, begin);
        parts.push_back(text.substr(begin, at - begin));
        if (at == std::string::npos)
            return parts;
        begin = at + separator.size();
    }
}

// The machine fields of a range "tm01-tm92" (or "tm01...hm08"), first to last; none, with a
// failure, when it is no range of machine fields.
std::vector<FieldId> machineRange(const std::string& range, const std::string& dash)
{
    const std::vector<std::string> ends = split(range, dash);
    const FieldSpec* first = ends.size() == 2 ? findFieldByName(ends[0]) : nullptr;
    const FieldSpec* last = ends.size() == 2 ? findFieldByName(ends[1]) : nullptr;
    if (first == nullptr || last == nullptr || first->kind != FieldKind::MachineFlag ||
        last->kind != FieldKind::MachineFlag || first->id > last->id) {
        ADD_FAILURE() << "\"" << range << "\" is no range of machine fields";
        return {};
    }
    std::vector<FieldId> fields;
    for (int id = int(first->id); id <= int(last->id); ++id)
        fields.push_back(FieldId(id));
    return fields;
}

TEST(HelpFieldNames, SetListsEveryFieldOfTheTableByANameItTakes)
{
    const cli::Command* set = cli::findCommand("set", cli::commands());
    ASSERT_NE(set, nullptr);
    const std::string help = cli::commandHelp(*set);
    const std::string list = between(help, "FIELD is one of ", ".\n");
    ASSERT_FALSE(list.empty()) << help;
    std::vector<FieldId> named;
    for (const std::string& name : split(list, ", ")) {
        if (name.find('-') != std::string::npos) {
            const std::vector<FieldId> range = machineRange(name, "-");
            named.insert(named.end(), range.begin(), range.end());
            continue;
        }
        const FieldSpec* field = findFieldByName(name);
        ASSERT_NE(field, nullptr) << "\"" << name << "\" in " << list;
        named.push_back(field->id);
    }
    std::vector<FieldId> every;
    for (const FieldSpec& field : fieldTable())
        every.push_back(field.id);
    EXPECT_EQ(named, every) << list;
}

TEST(HelpFieldNames, TheUsageAndOptionsNameOnlyWhatTheCommandLineTakes)
{
    const std::string usage = cli::usageText(cli::commands());
    const std::string examples = between(usage, "FIELD is a key of the export (", ", ...)");
    ASSERT_FALSE(examples.empty()) << usage;
    for (const std::string& name : split(examples, ", "))
        EXPECT_NE(findFieldByName(name), nullptr) << "\"" << name << "\" in " << examples;
    const std::string genderless = between(usage, ", ...); ", "=genderless");
    EXPECT_NE(findFieldByName(genderless), nullptr) << usage;

    const cli::Command* exportCommand = cli::findCommand("export", cli::commands());
    const cli::Command* set = cli::findCommand("set", cli::commands());
    ASSERT_NE(exportCommand, nullptr);
    ASSERT_NE(set, nullptr);
    const std::string exportHelp = cli::commandHelp(*exportCommand);
    std::vector<FieldId> machines;
    for (int flag = 0; flag < kMachineCount; ++flag)
        machines.push_back(machineField(flag));
    EXPECT_EQ(machineRange(between(exportHelp, "one 1/0 column per TM/HM (", ")"), "..."), machines)
        << exportHelp;

    // Each key --where names is taken as a key: a value it does not know is refused as a value.
    const std::string setHelp = cli::commandHelp(*set);
    const std::string keys = between(setHelp, "only the selected species whose ", " is VALUE");
    std::vector<std::string> names = split(keys, ", ");
    ASSERT_GE(names.size(), 2u) << setHelp;
    const std::vector<std::string> lastTwo = split(names.back(), " or ");
    ASSERT_EQ(lastTwo.size(), 2u) << keys;
    names.back() = lastTwo[0];
    names.push_back(lastTwo[1]);
    for (const std::string& key : names) {
        EXPECT_THROW(cli::whereFilter(key + "=no such entry", test::dp()), cli::Refusal) << key;
    }
    EXPECT_THROW(cli::whereFilter("colour=Red", test::dp()), cli::UsageError);
}

} // namespace
} // namespace morvane
