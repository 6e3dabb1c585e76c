// Names compared the way a user reads them: "bulbizarre" is "BULBIZARRE", "Poke Ball" is
// "Poké Ball", "King's Rock" is "King’s Rock". For the names a user types and for telling
// whether a game's own names are the built-in ones in another spelling.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// The UTF-8 text with letter case and accents taken off (Latin letters, the full-width ones
// of the games' table too) and ’ ‘ written '; other characters as they are.
std::string foldName(std::string_view text);

// Whether the two are one name to a user: equal once folded.
bool sameName(std::string_view a, std::string_view b);

// Whether the two are one name in different spellings of it: equal once folded and with
// everything but letters and digits dropped, ♀ and ♂ read as f and m ("Nidoran (f)" and
// "NIDORAN♀", "De Fog" and "Defog").
bool sameSpelledName(std::string_view a, std::string_view b);

} // namespace morvane
