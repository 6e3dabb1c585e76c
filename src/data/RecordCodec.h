// The species record as the editor shows it, decoded from its 44 bytes and encoded back into
// them, both driven by the field table. Encoding writes only the bits the editor owns and
// keeps every other bit of the bytes it is given.
#pragma once

#include "ArchiveLayout.h"
#include "FieldTable.h"

#include <array>

namespace morvane {

struct SpeciesRecord
{
    // One value per field, as its control shows it: a number box's number (hatch steps in
    // steps), a list's entry index (-1: the stored value has no entry), the gender slider's
    // position (unused while `genderless`), a machine's check state (0 or 1).
    std::array<int, kFieldCount> values{};
    bool genderless = false; // the stored gender byte is 255

    int& operator[](FieldId id) { return values[static_cast<std::size_t>(id)]; }
    int operator[](FieldId id) const { return values[static_cast<std::size_t>(id)]; }
    bool operator==(const SpeciesRecord&) const = default;
};

// The list fields are decoded against the game's lists (an item the game lacks shows -1).
SpeciesRecord decode(const RecordBytes& bytes, const Game& game);

// The record's values written into a copy of `before`, following the editor's save:
// - a number is clamped to 0 … its box's largest value; hatch steps are then divided by 256,
//   an exact half going to the even unit; a machine counts as checked only when it is 1;
// - a list entry that still shows what `before` holds keeps the stored value (so values the
//   list cannot show survive); another entry writes its value, the colour keeping bit 7;
// - a species without gender stores 255 in the gender byte; one with a gender its slider
//   position, clamped to 0-254;
// - bits 12-15 of the effort-value word, bits 4-7 of byte 40 and bytes 26-27 and 41-43 are
//   kept.
// encode(decode(b, g), b, g) == b for every b. A list index outside -1 … the list's last index
// in the game throws std::out_of_range.
RecordBytes encode(const SpeciesRecord& record, const RecordBytes& before, const Game& game);

// The stored bits a field owns (a byte, a word, or its bits within them).
int storedBits(const RecordBytes& bytes, const FieldSpec& field);

} // namespace morvane
