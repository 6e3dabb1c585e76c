// The method numbers and what their parameters mean follow the games' own evolution code; the
// texts are ours.
#include "EvolutionMethods.h"

#include "AsciiCase.h"

#include <array>
#include <charconv>

namespace morvane {
namespace {

using P = EvolutionParameter;

// A row's place must equal its number, because findEvolutionMethod indexes the table directly. A
// new method needs its row at the end and a higher kEvolutionMethodCount. Rows whose parameter is
// None have no {} in their phrase; the others have one.
constexpr std::array<EvolutionMethod, kEvolutionMethodCount> kMethods{{
    {0, "none", "None", "None", P::None},
    {1, "friendship", "Friendship", "Friendship", P::None},
    {2, "friendship-day", "Friendship by day", "Friendship, day", P::None},
    {3, "friendship-night", "Friendship at night", "Friendship, night", P::None},
    {4, "level", "Level up", "Level {}", P::Level},
    {5, "trade", "Trade", "Trade", P::None},
    {6, "trade-item", "Trade holding an item", "Trade holding {}", P::Item},
    {7, "item", "Use an item", "Use {}", P::Item},
    {8, "level-atk-gt-def", "Level up, Attack > Defense", "Level {}, Attack > Defense", P::Level},
    {9, "level-atk-eq-def", "Level up, Attack = Defense", "Level {}, Attack = Defense", P::Level},
    {10, "level-atk-lt-def", "Level up, Attack < Defense", "Level {}, Attack < Defense", P::Level},
    {11, "level-pid-low", "Level up, personality low", "Level {}, personality low", P::Level},
    {12, "level-pid-high", "Level up, personality high", "Level {}, personality high", P::Level},
    {13, "level-ninjask", "Level up (Ninjask)", "Level {}, Ninjask", P::Level},
    {14, "level-shedinja", "Level up (Shedinja, free party slot)", "Level {}, Shedinja", P::Level},
    {15, "beauty", "Level up with high beauty", "Beauty {}", P::Beauty},
    {16, "item-male", "Use an item, male", "Use {}, male", P::Item},
    {17, "item-female", "Use an item, female", "Use {}, female", P::Item},
    {18, "held-item-day", "Level up holding an item by day", "Hold {}, day", P::Item},
    {19, "held-item-night", "Level up holding an item at night", "Hold {}, night", P::Item},
    {20, "knows-move", "Level up knowing a move", "Knows {}", P::Move},
    {21, "species-in-party", "Level up with a species in the party", "With {} in party",
     P::Species},
    {22, "level-male", "Level up, male", "Level {}, male", P::Level},
    {23, "level-female", "Level up, female", "Level {}, female", P::Level},
    {24, "magnetic-field", "Level up in a magnetic field", "Magnetic field", P::None},
    {25, "moss-rock", "Level up near the Moss Rock", "Moss Rock", P::None},
    {26, "ice-rock", "Level up near the Ice Rock", "Ice Rock", P::None},
}};

// Stops the build when a row is out of place. A missing row is caught as well: the array's last
// element would then be zero-filled, and its number 0 would not match its index.
static_assert([] {
    for (int i = 0; i < kEvolutionMethodCount; ++i) {
        if (kMethods[static_cast<std::size_t>(i)].number != i) {
            return false;
        }
    }
    return true;
}());

// Keep this in step with parseEvolutionMethod, which reads the same words back, so that a number
// without a method survives an export and import.
std::string unknownMethod(int number)
{
    return "method " + std::to_string(number);
}

} // namespace

std::span<const EvolutionMethod> evolutionMethods()
{
    return kMethods;
}

const EvolutionMethod* findEvolutionMethod(int number)
{
    // An entry's method is any 16-bit word, so numbers past the table are expected input here.
    if (number < 0 || number >= kEvolutionMethodCount) {
        return nullptr;
    }
    // Points into the constant table, so the result stays valid for the whole run and is not the
    // caller's to free.
    return &kMethods[static_cast<std::size_t>(number)];
}

std::optional<int> parseEvolutionMethod(std::string_view text)
{
    // Names are tried before numbers; no name in the table is made of digits or starts with
    // "method ", so the two forms cannot clash.
    for (const EvolutionMethod& method : kMethods) {
        if (equalIgnoringAsciiCase(method.name, text)) {
            return method.number;
        }
    }
    // "method 31", as evolutionMethodName writes a number without a method.
    constexpr std::string_view kMethodWord = "method ";
    // Asks for at least one character after the word: "method " alone is left whole and then fails
    // as a number.
    if (text.size() > kMethodWord.size() &&
        equalIgnoringAsciiCase(text.substr(0, kMethodWord.size()), kMethodWord)) {
        text.remove_prefix(kMethodWord.size());
    }
    int number = 0;
    // Reads decimal digits with no leading space or plus sign. The end must be the end of the
    // text, so "12x" gives nothing; "-1" is read but fails the range test, and a number too large
    // for an int comes back as an error. The upper limit is the largest value an entry's 16-bit
    // method word can hold.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || number < 0 ||
        number > 0xFFFF) {
        return std::nullopt;
    }
    return number;
}

std::string evolutionMethodName(int number)
{
    // The short name and the "method 31" form are both accepted by parseEvolutionMethod, so what
    // is written here reads back as the same number.
    const EvolutionMethod* method = findEvolutionMethod(number);
    return method ? std::string(method->name) : unknownMethod(number);
}

std::string evolutionMethodLabel(int number)
{
    const EvolutionMethod* method = findEvolutionMethod(number);
    return method ? std::string(method->label) : unknownMethod(number);
}

EvolutionParameter evolutionParameter(int number)
{
    const EvolutionMethod* method = findEvolutionMethod(number);
    // None is the answer both for a method that takes no parameter and for a number without a
    // method. A caller that must tell them apart asks findEvolutionMethod first, as
    // evolutionEntryRefusal does.
    return method ? method->parameter : EvolutionParameter::None;
}

} // namespace morvane
