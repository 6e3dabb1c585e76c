// The tab strip's scalar settings as one value, so a test compares all of them at once.
#pragma once

#include "tabstrip/xpBrennTab.h"

#include <ostream>

namespace morvane::testing_support {

struct StripSettings
{
    std::int32_t Alignment;
    std::int32_t TabHeight;
    OleColor BackColor;
    OleColor ForeColor;
    OleColor ForeColorActive;
    OleColor ForeColorHot;
    OleColor FrameColor;
    OleColor MaskColor;
    std::int32_t SelectedTab;
    std::int32_t NumberOfTabs;

    // Compares member by member, so a setting added to the struct is compared without further
    // change.
    friend bool operator==(const StripSettings&, const StripSettings&) = default;
    // GoogleTest finds this through the argument's namespace and uses it to show both values when
    // a comparison fails. A new member has to be added here by hand.
    friend void PrintTo(const StripSettings& s, std::ostream* os)
    {
        *os << "{Alignment " << s.Alignment << ", TabHeight " << s.TabHeight << ", BackColor "
            << s.BackColor << ", ForeColor " << s.ForeColor << ", ForeColorActive "
            << s.ForeColorActive << ", ForeColorHot " << s.ForeColorHot << ", FrameColor "
            << s.FrameColor << ", MaskColor " << s.MaskColor << ", SelectedTab " << s.SelectedTab
            << ", NumberOfTabs " << s.NumberOfTabs << "}";
    }
};

// The values are matched to the members by position. Neighbouring members share types, so two
// swapped entries would still compile; keep both orders the same.
inline StripSettings settingsOf(const xpBrennTab& s)
{
    return {s.Alignment(),    s.TabHeight(),  s.BackColor(), s.ForeColor(),   s.ForeColorActive(),
            s.ForeColorHot(), s.FrameColor(), s.MaskColor(), s.SelectedTab(), s.NumberOfTabs()};
}

} // namespace morvane::testing_support
