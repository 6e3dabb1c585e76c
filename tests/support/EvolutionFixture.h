// Test helper: evolution archives with the real layout of each game's file (501 members for
// Diamond and Pearl, 508 for the others), holding the members known from the retail files
// and a few families more, every other member (the form records among them) empty.
#pragma once

#include "ArchiveLayout.h"
#include "Games.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace morvane::test {

// The retail bytes of members 1 (Bulbasaur: level 16 → Ivysaur), 133 (Eevee: seven ways) and
// 349 (Feebas: beauty 170 → Milotic), as hex.
inline constexpr std::string_view kBulbasaurEvolutions =
    "0400100002000000000000000000000000000000000000000000000000000000000000000000000000000000";
inline constexpr std::string_view kEeveeEvolutions =
    "19000000d6011a000000d70107005300870007005400860007005200880002000000c40003000000c5000000";
inline constexpr std::string_view kFeebasEvolutions =
    "0f00aa005e010000000000000000000000000000000000000000000000000000000000000000000000000000";

// The 44 bytes that 88 hex digits spell; throws std::invalid_argument for anything else.
RecordBytes recordFromHex(std::string_view hex);

// Where the member those hex digits spell lies in a file: the one place that holds it; nothing
// when none or several do.
std::optional<std::size_t> placeOfMember(const std::vector<std::uint8_t>& file,
                                         std::string_view hex);

// The members of the game's evolution file: Bulbasaur's, Eevee's and Feebas's retail bytes;
// Ivysaur, Charmander and Charmeleon by level, Magnemite by level and Magneton by the magnetic
// field (→ Magnezone), Wurmple's two branches (personality low → Silcoon, high → Cascoon) and
// their next steps, Nincada (Ninjask, Shedinja), Burmy by gender (female → Wormadam, male →
// Mothim), Kadabra by trade, Onix by trade holding Metal Coat, Kirlia and Snorunt by Dawn
// Stone by gender beside their level entries, Gligar holding Razor Fang at night, Piloswine
// knowing AncientPower, Mantyke with Remoraid in the party, Tyrogue by Attack against Defense.
std::vector<RecordBytes> evolutionMembers(const Game& game);
// The whole archive of those members.
std::vector<std::uint8_t> evolutionArchive(const Game& game);

} // namespace morvane::test
