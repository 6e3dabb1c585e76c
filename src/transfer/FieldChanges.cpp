/*
 * Compares two versions of a record's bytes and turns the differences into text. recordChanges
 * compares the stored bits of each table field, takes the wording from the decoded records, then
 * reports differing bits outside the fields as one last entry. That entry carries a null field,
 * which changeFieldName relies on to print "bytes". The line and summary functions only format
 * what they are given.
 */
#include "FieldChanges.h"

#include "SpeciesSelection.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace morvane::cli {
namespace {

// The bits of the record that some field owns.
const RecordBytes& ownedBits()
{
    // Built on the first call and kept. A field may run past its first byte: bit 6 with 4 bits
    // sets 0xC0 in the byte at its offset and 0x03 in the next.
    static const RecordBytes mask = [] {
        RecordBytes m{};
        for (const FieldSpec& field : fieldTable()) {
            for (int b = field.bit; b < field.bit + field.bits; ++b) {
                m[static_cast<std::size_t>(field.offset + b / 8)] |=
                    static_cast<std::uint8_t>(1u << (b % 8));
            }
        }
        return m;
    }();
    return mask;
}

std::string shownValue(const SpeciesRecord& record, const FieldSpec& field, const Game& game)
{
    const int value = record[field.id];
    if (field.kind == FieldKind::Gender && record.genderless) {
        return "genderless";
    }
    // The decoded index may be negative or past the end of this game's list, so it is checked
    // before it is used.
    if (field.kind == FieldKind::List) {
        const auto texts = valueListTexts(field.list, game);
        return value >= 0 && value < static_cast<int>(texts.size())
                   ? std::string(texts[static_cast<std::size_t>(value)])
                   : "(no entry)";
    }
    return std::to_string(value);
}

std::string hexBytes(const RecordBytes& bytes, const std::vector<std::size_t>& at)
{
    std::string text;
    for (const std::size_t i : at) {
        // Room for two digits and the terminating null.
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X", bytes[i]);
        if (!text.empty()) {
            text += ' ';
        }
        text += byte;
    }
    return text;
}

} // namespace

std::vector<FieldChange> recordChanges(int position, const RecordBytes& before,
                                       const RecordBytes& after, const Game& game)
{
    std::vector<FieldChange> changes;
    if (before == after) {
        return changes;
    }
    const SpeciesRecord from = decode(before, game);
    const SpeciesRecord to = decode(after, game);
    for (const FieldSpec& field : fieldTable()) {
        // The stored bits decide, not the decoded values, so a change that decodes to the same
        // text is still reported.
        const int storedBefore = storedBits(before, field);
        const int storedAfter = storedBits(after, field);
        if (storedBefore == storedAfter) {
            continue;
        }
        FieldChange change{position,
                           &field,
                           from[field.id],
                           to[field.id],
                           from.genderless,
                           to.genderless,
                           shownValue(from, field, game),
                           shownValue(to, field, game)};
        if (change.fromText == change.toText) {
            change.fromText += " (stored " + std::to_string(storedBefore) + ")";
            change.toText += " (stored " + std::to_string(storedAfter) + ")";
        }
        changes.push_back(std::move(change));
    }
    std::vector<std::size_t> other;
    const RecordBytes& owned = ownedBits();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // With 0x0F owned, 0x13 against 0x25 differs by 0x36, of which 0x30 is left, so the byte
        // is listed.
        if (((before[i] ^ after[i]) & ~owned[i]) != 0) {
            other.push_back(i);
        }
    }
    if (!other.empty()) {
        // Owned bits are masked out of the shown bytes too, as the fields above already report
        // them: 0x13 and 0x25 then read 10 and 20.
        RecordBytes fromBits{}, toBits{};
        for (const std::size_t i : other) {
            fromBits[i] = static_cast<std::uint8_t>(before[i] & ~owned[i]);
            toBits[i] = static_cast<std::uint8_t>(after[i] & ~owned[i]);
        }
        // The byte offsets lead both texts, as in "[3,7] 10 00".
        std::string where = "[";
        for (const std::size_t i : other) {
            if (where.size() > 1) {
                where += ',';
            }
            where += std::to_string(i);
        }
        where += "] ";
        changes.push_back({position, nullptr, 0, 0, false, false, where + hexBytes(fromBits, other),
                           where + hexBytes(toBits, other)});
    }
    return changes;
}

std::string changeFieldName(const FieldChange& change)
{
    return change.field != nullptr ? change.field->cliName : std::string("bytes");
}

std::string changeLine(const FieldChange& change, const Game& game)
{
    return nameOf(change.position, game) + ": " + changeFieldName(change) + ": " + change.fromText +
           " \u2192 " + change.toText;
}

std::string changeSummary(std::size_t values, std::size_t species, std::size_t listSize)
{
    return changeSummary(values, 0, species, listSize);
}

std::string changeSummary(std::size_t values, std::size_t lists, std::size_t species,
                          std::size_t listSize)
{
    const std::string valueCount = std::to_string(values) + (values == 1 ? " value" : " values");
    const std::string listCount =
        std::to_string(lists) + (lists == 1 ? " level-up list" : " level-up lists");
    // With no lists the values are named even when they are 0, so an empty change reads "0 values
    // changed".
    const std::string what = lists == 0    ? valueCount
                             : values == 0 ? listCount
                                           : valueCount + " and " + listCount;
    // The min keeps the unsigned subtraction from wrapping when species exceeds listSize.
    return what + " changed in " + std::to_string(species) + " species; " +
           std::to_string(listSize - std::min(species, listSize)) + " species unchanged";
}

} // namespace morvane::cli
