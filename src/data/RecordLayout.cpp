/*
 * Holds the table of a species record's fields, one row for each, and has the compiler check that
 * the rows tile the 44 bytes before fields() hands the table out.
 */
#include "RecordLayout.h"

namespace morvane::RecordLayout {
namespace {

// Offset plus width gives the next row's offset: the effort values at 10 take 2 bytes, so the held
// items start at 12. The two "none" rows fill 26-27 and 41-43, without which the tiling check
// fails.
constexpr std::array<Field, kFieldCount> kFields{{
    {kBaseStats + 0, 1, "base HP"},
    {kBaseStats + 1, 1, "base Attack"},
    {kBaseStats + 2, 1, "base Defense"},
    {kBaseStats + 3, 1, "base Speed"},
    {kBaseStats + 4, 1, "base Special Attack"},
    {kBaseStats + 5, 1, "base Special Defense"},
    {kTypes + 0, 1, "type 1"},
    {kTypes + 1, 1, "type 2"},
    {kCatchRate, 1, "catch rate"},
    {kBaseExp, 1, "base experience"},
    {kEffortValues, 2, "effort values, packed"},
    {kHeldItems + 0, 2, "held item 1"},
    {kHeldItems + 2, 2, "held item 2"},
    {kGender, 1, "gender ratio"},
    {kHatchSteps, 1, "hatch steps in units of 256 steps"},
    {kHappiness, 1, "base happiness"},
    {kGrowthRate, 1, "growth rate"},
    {kEggGroups + 0, 1, "egg group 1"},
    {kEggGroups + 1, 1, "egg group 2"},
    {kAbilities + 0, 1, "ability 1"},
    {kAbilities + 1, 1, "ability 2"},
    {kRunChance, 1, "Great Marsh run chance"},
    {kColor, 1, "colour"},
    {26, 2, "none"},
    {kTmHmFlags, kTmHmBytes, "TM and HM compatibility flags"},
    {41, 3, "none"},
}};

// The rows must tile the record: each one starts where the one before it ends.
constexpr bool tilesRecord()
{
    int next = 0;
    for (const Field& field : kFields) {
        // A gap, an overlap or a misplaced row shows as an offset other than `next`. A missing row
        // would be zero-filled and fail too.
        if (field.offset != next || field.width <= 0) {
            return false;
        }
        next += field.width;
    }
    return next == kRecordSize;
}
static_assert(tilesRecord(), "the field rows must cover the 44-byte record exactly once");

} // namespace

const std::array<Field, kFieldCount>& fields()
{
    return kFields;
}

} // namespace morvane::RecordLayout
