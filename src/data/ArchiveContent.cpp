#include "ArchiveContent.h"

#include "EvolutionMethods.h"
#include "EvolutionRecord.h"
#include "FieldTable.h"
#include "RecordCodec.h"

#include <algorithm>
#include <optional>

namespace morvane {
namespace {

bool allZero(std::span<const std::uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// The list fields whose stored value must have an entry in a real species record. Held items
// are left out: hacks often give items of another game.
constexpr FieldId kListedFields[] = {FieldId::type1,     FieldId::type2,     FieldId::growthRate,
                                     FieldId::eggGroup1, FieldId::eggGroup2, FieldId::ability1,
                                     FieldId::ability2,  FieldId::color};

// Byte 40 holds flags 96-99 in its low bits; its high bits are no machine's.
constexpr int kLastMachineByte = RecordLayout::kTmHmFlags + RecordLayout::kTmHmBytes - 1;

// The member as a record, when it has a record's size.
std::optional<RecordBytes> asRecord(std::span<const std::uint8_t> member)
{
    if (member.size() != RecordLayout::kRecordSize) {
        return std::nullopt;
    }
    RecordBytes bytes{};
    std::copy(member.begin(), member.end(), bytes.begin());
    return bytes;
}

} // namespace

std::string_view archiveKindName(ArchiveKind kind)
{
    switch (kind) {
    case ArchiveKind::Species:
        return "species file";
    case ArchiveKind::Evolutions:
        return "evolution file";
    case ArchiveKind::Unknown:
        break;
    }
    return "file of unknown content";
}

bool looksLikeEvolutionMember(std::span<const std::uint8_t> member)
{
    const auto bytes = asRecord(member);
    if (!bytes) {
        return false;
    }
    const EvolutionRecord record = decodeEvolutions(*bytes);
    if (record.trailer != 0) {
        return false;
    }
    return std::all_of(record.entries.begin(), record.entries.end(), [](const EvolutionEntry& e) {
        return e.method < kEvolutionMethodCount && e.target <= kLastEvolutionTarget &&
               (e.method != 0 || e.empty());
    });
}

bool looksLikeSpeciesMember(std::span<const std::uint8_t> member, const Game& game)
{
    const auto bytes = asRecord(member);
    if (!bytes || (*bytes)[RecordLayout::kBaseStats] == 0 ||
        ((*bytes)[kLastMachineByte] & 0xF0) != 0) {
        return false;
    }
    const SpeciesRecord record = decode(*bytes, game);
    return std::all_of(std::begin(kListedFields), std::end(kListedFields),
                       [&](FieldId id) { return record[id] >= 0; });
}

void ArchiveContentTally::add(std::span<const std::uint8_t> member)
{
    ++m_members;
    if (allZero(member)) {
        return;
    }
    ++m_telling;
    m_evolutionLike += looksLikeEvolutionMember(member) ? 1 : 0;
    m_speciesLike += looksLikeSpeciesMember(member, *m_game) ? 1 : 0;
}

ArchiveKind ArchiveContentTally::verdict() const
{
    // Nearly every: at most one telling member in twenty may look otherwise.
    const auto nearlyAll = [this](int count) {
        return m_telling > 0 && 20 * count >= 19 * m_telling;
    };
    const bool evolutions = nearlyAll(m_evolutionLike);
    const bool species = nearlyAll(m_speciesLike);
    if (evolutions == species) {
        return ArchiveKind::Unknown;
    }
    return evolutions ? ArchiveKind::Evolutions : ArchiveKind::Species;
}

ArchiveKind recogniseArchive(std::span<const RecordBytes> members, const Game& game)
{
    ArchiveContentTally tally(game);
    for (const RecordBytes& member : members) {
        tally.add(member);
    }
    return tally.verdict();
}

std::string wrongKindMessage(ArchiveKind found, ArchiveKind wanted)
{
    const auto named = [](ArchiveKind kind) {
        return (kind == ArchiveKind::Evolutions ? "an " : "a ") +
               std::string(archiveKindName(kind));
    };
    return "This is " + named(found) + ", not " + named(wanted) + ".";
}

} // namespace morvane
