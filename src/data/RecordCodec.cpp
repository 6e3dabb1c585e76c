/*
 * Turns a species record's bytes into the values the editor's controls show, and back. Both
 * directions walk fieldTable(), so a field's place and kind are described once. decode() takes
 * each field's bits with storedBits() and converts them by kind; encode() starts from a copy of
 * the old bytes and sets each field with putBits(), so bits no field owns come through unchanged.
 */
#include "RecordCodec.h"

#include "common/Rounding.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace morvane {
namespace {

// For four bits from bit 8 this gives ((1 << 4) - 1) << 8, or 0xF00.
int ownedMask(const FieldSpec& field)
{
    return ((1 << field.bits) - 1) << field.bit;
}

int rawValue(const RecordBytes& bytes, const FieldSpec& field)
{
    const auto at = static_cast<std::size_t>(field.offset);
    // Words are stored low byte first. The second byte is touched only for a word, so a byte field
    // may be the record's last.
    return field.width == 2 ? bytes[at] | (bytes[at + 1] << 8) : bytes[at];
}

// Replaces the field's own bits with `value` (reduced to them, as the byte routines reduce a
// number modulo 256) and leaves the others.
void putBits(RecordBytes& bytes, const FieldSpec& field, int value)
{
    const int mask = ownedMask(field);
    // The mask is applied after the shift, so excess bits cannot reach a neighbour: 5 in a two-bit
    // field at bit 2 gives 20 & 12 = 4, stored as 1.
    const int raw = (rawValue(bytes, field) & ~mask) | ((value << field.bit) & mask);
    const auto at = static_cast<std::size_t>(field.offset);
    bytes[at] = static_cast<std::uint8_t>(raw & 0xFF);
    if (field.width == 2) {
        bytes[at + 1] = static_cast<std::uint8_t>((raw >> 8) & 0xFF);
    }
}

int clamped(int value, const FieldSpec& field)
{
    return std::clamp(value, 0, field.largest);
}

int listValueToStore(const FieldSpec& field, int index, int was, const Game& game)
{
    const int last = lastListIndex(field, game);
    if (index < -1 || index > last) {
        throw std::out_of_range(field.cliName + ": list index " + std::to_string(index) +
                                " is outside -1-" + std::to_string(last));
    }
    // Several stored values can show as the same index, so an unchanged index must not be
    // translated back.
    if (index == listIndexForStored(field.list, was, game)) {
        return was;
    }
    const int value = storedForListIndex(field.list, index);
    // Bit 7 of the colour byte is a flag of its own, not part of the colour.
    return field.list == ValueList::Colors ? value | (was & 0x80) : value;
}

} // namespace

int storedBits(const RecordBytes& bytes, const FieldSpec& field)
{
    return (rawValue(bytes, field) & ownedMask(field)) >> field.bit;
}

SpeciesRecord decode(const RecordBytes& bytes, const Game& game)
{
    SpeciesRecord record;
    for (const FieldSpec& field : fieldTable()) {
        const int stored = storedBits(bytes, field);
        int& value = record[field.id];
        switch (field.kind) {
        case FieldKind::Number:
        case FieldKind::EffortValue:
        case FieldKind::MachineFlag:
            value = stored;
            break;
        case FieldKind::List:
            value = listIndexForStored(field.list, stored, game);
            break;
        case FieldKind::Gender:
            record.genderless = stored == RecordLayout::kGenderless;
            value = record.genderless ? 0 : stored;
            break;
        case FieldKind::HatchSteps:
            value = 256 * stored;
            break;
        }
    }
    return record;
}

RecordBytes encode(const SpeciesRecord& record, const RecordBytes& before, const Game& game)
{
    RecordBytes bytes = before;
    for (const FieldSpec& field : fieldTable()) {
        const int value = record[field.id];
        switch (field.kind) {
        case FieldKind::Number:
        case FieldKind::EffortValue:
            putBits(bytes, field, clamped(value, field));
            break;
        case FieldKind::MachineFlag:
            putBits(bytes, field, value == 1 ? 1 : 0);
            break;
        case FieldKind::List:
            // The old value comes from `before`, which stays as it was while `bytes` changes field
            // by field.
            putBits(bytes, field, listValueToStore(field, value, storedBits(before, field), game));
            break;
        case FieldKind::Gender:
            putBits(bytes, field,
                    record.genderless ? RecordLayout::kGenderless : clamped(value, field));
            break;
        case FieldKind::HatchSteps:
            // The value is clamped first, then rounded: 384 steps are 1.5 units and become 2, and
            // 640 steps are 2.5 and become 2 as well.
            putBits(bytes, field, static_cast<int>(roundHalfEven(clamped(value, field) / 256.0)));
            break;
        }
    }
    return bytes;
}

} // namespace morvane
