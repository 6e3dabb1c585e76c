// The ways a species evolves, as the evolution records number them (the same numbers in all
// five games), with everything the program shows or takes for each: the name the command line
// and the spreadsheets use, the window's readable name, the phrase of the text form, and what
// the entry's parameter means. Every place that lists methods is built from this one table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// What an entry's parameter holds under a method.
enum class EvolutionParameter
{
    None,    // nothing (the games store 0)
    Level,   // a level, 1-100
    Item,    // an item's number
    Move,    // a move's number
    Species, // a species record, 1-493
    Beauty,  // a beauty value, 0-255
};

struct EvolutionMethod
{
    int number;
    std::string_view name;   // for the command line, CSV and JSON: "level", "trade-item"
    std::string_view label;  // for the window: "Level up", "Trade holding an item"
    std::string_view phrase; // the text form before the target; {} stands for the parameter
    EvolutionParameter parameter;
};

// Method 0 (no evolution) to 26, in number order.
inline constexpr int kEvolutionMethodCount = 27;
std::span<const EvolutionMethod> evolutionMethods();

// The method of this number; nullptr for a number the games do not know (27 and up), which is
// kept as it is read.
const EvolutionMethod* findEvolutionMethod(int number);

// The method number a command-line or CSV value names: a method's name (ASCII case ignored),
// its number 0-65535 or "method 31" (numbers without a method are taken as they are). Nothing
// for any other text.
std::optional<int> parseEvolutionMethod(std::string_view text);

// The name of a method number for the command line and the exports: "level"; "method 31" for
// a number without a method.
std::string evolutionMethodName(int number);
// The window's name of a method number: "Level up"; "method 31" for a number without a method.
std::string evolutionMethodLabel(int number);

// What the parameter of a method number holds (None for a number without a method).
EvolutionParameter evolutionParameter(int number);

} // namespace morvane
