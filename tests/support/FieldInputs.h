// What a user gives each field's control in the tests that compare the ways into a record: a
// box's text (never longer than its character limit), a list's entry index, the gender
// slider's position, a check box's state.
#pragma once

#include "FieldTable.h"

#include <string>
#include <vector>

namespace morvane::test {

inline std::vector<std::string> fieldInputs(const FieldSpec& field, const Game& game)
{
    switch (field.kind) {
    case FieldKind::Number:
        return {"0", "7", "045", "255", "999", ""};
    case FieldKind::EffortValue:
        return {"0", "2", "3", "7", ""};
    case FieldKind::HatchSteps:
        // 5248 lies halfway between two units and goes to the even one.
        return {"0", "5120", "5248", "5300", "65280", "99999", ""};
    case FieldKind::Gender:
        return {"0", "127", "254", "300"};
    case FieldKind::MachineFlag:
        return {"0", "1"};
    case FieldKind::List:
        break;
    }
    const int last = lastListIndex(field, game);
    return {"0", std::to_string(last / 2), std::to_string(last)};
}

// Values of the field that a record of zeros does not hold, for the tests that carry every
// field through each way in and out: the smallest other one and the largest the field takes
// (a list's last entry in this game).
inline std::vector<int> roundTripValues(const FieldSpec& field, const Game& game)
{
    switch (field.kind) {
    case FieldKind::MachineFlag:
        return {1};
    case FieldKind::HatchSteps:
        return {256, field.largest};
    case FieldKind::List:
        return {1, lastListIndex(field, game)};
    default:
        return {1, field.largest};
    }
}

// The text a table cell or `set` names a list entry by; other inputs as they are.
inline std::string enteredText(const FieldSpec& field, const std::string& input, const Game& game)
{
    return field.kind == FieldKind::List
               ? std::string(valueListTexts(field.list, game)[std::stoul(input)])
               : input;
}

} // namespace morvane::test
