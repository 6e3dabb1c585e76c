// The fixed texts of the drop-down lists and of the TM/HM check boxes (UTF-8; ’ is U+2019).
#pragma once

#include <span>
#include <string_view>

namespace morvane::ValueLists {

std::span<const std::string_view> colors();      // 11: "Red" … "Egg"
std::span<const std::string_view> types();       // 18, index 9 "???"
std::span<const std::string_view> growthRates(); // 6: "1,000,000" …
// The growth rates by the names players know them by, in the order of growthRates(): "Medium
// Fast" for 1,000,000 … "Slow" for 1,250,000. Input takes them as other texts of the entries.
std::span<const std::string_view> growthRateNames();
std::span<const std::string_view> eggGroups(); // 15: "Monster" … "No eggs"
std::span<const std::string_view> abilities(); // 124, 0 "None"
std::span<const std::string_view> items();     // 465, 0 "None"

// The 100 machines in flag order: "TM01" … "TM92", "HM01" … "HM08", and their move names.
std::span<const std::string_view> machineCaptions();
std::span<const std::string_view> machineMoves();
// The machines' move numbers in flag order (HM05 is Defog, 432; HeartGold/SoulSilver teach
// Whirlpool, 250, instead).
std::span<const int> machineMoveNumbers();

// The 468 move names of the games' own English text, index = move number (0 is "-"); the
// same in every game. The machines' captions above keep the list's own spelling.
std::span<const std::string_view> moves();

} // namespace morvane::ValueLists
