#include "ArchiveContent.h"

#include "EvolutionMethods.h"
#include "EvolutionRecord.h"
#include "FieldTable.h"
#include "LittleEndian.h"
#include "NarcArchive.h"
#include "RecordCodec.h"

#include <algorithm>
#include <optional>
#include <utility>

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
    case ArchiveKind::LevelUpMoves:
        return "level-up move file";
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

bool looksLikeLevelUpMember(std::span<const std::uint8_t> member)
{
    constexpr unsigned kLastMove = 467;
    constexpr unsigned kLastLevel = 100;
    if (member.size() < 4 || member.size() % 4 != 0) {
        return false;
    }
    std::size_t moves = 0;
    for (;; ++moves) {
        if (2 * moves + 2 > member.size()) {
            return false; // no end marker
        }
        const unsigned word = LittleEndian::u16(member, 2 * moves);
        if (word == 0xFFFF) {
            break;
        }
        const unsigned move = word & 0x1FF;
        const unsigned level = word >> 9;
        if (move == 0 || move > kLastMove || level == 0 || level > kLastLevel) {
            return false;
        }
    }
    return member.size() == ((2 * moves + 5) & ~std::size_t{3}) &&
           allZero(member.subspan(2 * moves + 2));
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
    m_levelUpLike += looksLikeLevelUpMember(member) ? 1 : 0;
}

ArchiveKind ArchiveContentTally::verdict() const
{
    // A kind is told only from enough members: the games' own files have hundreds that are not
    // all zero, while a species file of zeros with one record edited (a method-like byte 0, a
    // zero target) must not be taken for an evolution file.
    constexpr int kFewestTelling = 16;
    // Nearly every: at most one telling member in twenty may look otherwise.
    const auto nearlyAll = [this](int count) {
        return m_telling >= kFewestTelling && 20 * count >= 19 * m_telling;
    };
    const std::pair<ArchiveKind, int> kinds[] = {{ArchiveKind::Species, m_speciesLike},
                                                 {ArchiveKind::Evolutions, m_evolutionLike},
                                                 {ArchiveKind::LevelUpMoves, m_levelUpLike}};
    ArchiveKind found = ArchiveKind::Unknown;
    for (const auto& [kind, count] : kinds) {
        if (nearlyAll(count)) {
            if (found != ArchiveKind::Unknown) {
                return ArchiveKind::Unknown; // two kinds fit: neither is told
            }
            found = kind;
        }
    }
    return found;
}

ArchiveKind recogniseArchive(std::span<const RecordBytes> members, const Game& game)
{
    ArchiveContentTally tally(game);
    for (const RecordBytes& member : members) {
        tally.add(member);
    }
    return tally.verdict();
}

ArchiveKind recogniseArchiveAt(ByteSource& source, std::int64_t start, std::int64_t length,
                               const Game& game)
{
    // The members of every kind told here are small: a species or evolution record, a level-up
    // list of at most a few dozen moves. Anything larger is none of them, and is not read.
    constexpr std::int64_t kLargestMember = 256;
    const Checked<std::vector<NarcMember>> members = readNarcMembers(source, start, length);
    if (!members || members->empty()) {
        return ArchiveKind::Unknown;
    }
    std::int64_t low = members->front().start;
    std::int64_t high = low;
    for (const NarcMember& m : *members) {
        if (m.size() > kLargestMember) {
            return ArchiveKind::Unknown;
        }
        low = std::min(low, m.start);
        high = std::max(high, m.end);
    }
    // At most 65535 members of 256 bytes: the span read is bounded whatever the file says.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(
        std::min(high - low, kLargestMember * static_cast<std::int64_t>(members->size()))));
    bytes.resize(source.readAt(low, bytes));
    ArchiveContentTally tally(game);
    for (const NarcMember& m : *members) {
        const auto from = static_cast<std::size_t>(m.start - low);
        const auto size = static_cast<std::size_t>(m.size());
        if (from + size > bytes.size()) {
            return ArchiveKind::Unknown; // members scattered beyond the bound, or cut short
        }
        tally.add(std::span<const std::uint8_t>(bytes).subspan(from, size));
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
