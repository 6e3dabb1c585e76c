/*
 * Builds a species archive of invented records: each listed species gets bytes drawn from a
 * generator seeded with its record number, and the whole is packed as a NARC. With a seed per
 * record, its bytes do not depend on the order of the list.
 */
#include "SampleArchive.h"

#include "NarcArchive.h"

namespace morvane::cli {
namespace {

// A small deterministic generator: the sample must not change between runs.
class Dice
{
public:
    explicit Dice(std::uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    int roll(int low, int high) // inclusive
    {
        // Unsigned arithmetic wraps, as the generator needs. The lowest eight bits are dropped
        // because in such a generator they repeat after short periods.
        m_state = m_state * 1664525u + 1013904223u;
        return low + static_cast<int>((m_state >> 8) % static_cast<std::uint32_t>(high - low + 1));
    }

private:
    std::uint32_t m_state;
};

RecordBytes sampleRecord(int recordNumber, const Game& game)
{
    Dice dice(static_cast<std::uint32_t>(recordNumber));
    RecordBytes r{};
    const auto set = [&](int offset, int value) {
        r[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
    };
    for (int i = 0; i < 6; ++i) {
        set(i, dice.roll(20, 150));
    }
    set(6, dice.roll(0, 17));
    set(7, dice.roll(0, 17));
    set(8, dice.roll(3, 255));
    set(9, dice.roll(40, 255));
    const int evStat = dice.roll(0, 5);
    // Two bits per stat, with one stat non-zero: 3 points in stat 5 give 3 << 10 = 0x0C00, so byte
    // 10 is 0 and byte 11 is 12.
    const int evWord = dice.roll(1, 3) << (2 * evStat);
    set(10, evWord & 0xFF);
    set(11, evWord >> 8);
    // About one record in four holds an item; its index is stored low byte first.
    const int item =
        dice.roll(0, 3) == 0 ? dice.roll(1, static_cast<int>(game.items.size()) - 1) : 0;
    set(12, item & 0xFF);
    set(13, item >> 8);
    static constexpr int kGenders[] = {0, 31, 63, 127, 191, 254, 255};
    set(16, kGenders[dice.roll(0, 6)]);
    set(17, dice.roll(1, 12) * 5);
    set(18, 70);
    set(19, dice.roll(0, 5));
    set(20, dice.roll(1, 15));
    set(21, dice.roll(1, 15));
    set(22, dice.roll(1, 123));
    set(23, dice.roll(0, 1) == 0 ? 0 : dice.roll(1, 123));
    set(25, dice.roll(0, 10));
    // About one machine in four, as for a typical species.
    for (int b = 28; b <= 39; ++b) {
        set(b, dice.roll(0, 255) & dice.roll(0, 255));
    }
    set(40, dice.roll(0, 15) & dice.roll(0, 15));
    return r;
}

} // namespace

std::vector<std::uint8_t> sampleArchive(const Game& game)
{
    std::vector<RecordBytes> records(static_cast<std::size_t>(game.memberCount));
    for (const SpeciesListEntry& entry : game.species) {
        records[static_cast<std::size_t>(entry.record)] = sampleRecord(entry.record, game);
    }
    return buildNarc(records);
}

} // namespace morvane::cli
