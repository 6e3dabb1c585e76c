#include "EditorTestSupport.h"

#include <random>

namespace morvane::test {

RecordBytes bulbasaurRecord()
{
    RecordBytes r = zeroRecord();
    const std::uint8_t base[] = {45, 49, 49, 45, 65, 65};
    std::copy(std::begin(base), std::end(base), r.begin());
    r[6] = 12; // Grass
    r[7] = 3;  // Poison
    r[8] = 45;
    r[9] = 64;
    r[10] = 0x00; // effort values: Sp. Atk 1
    r[11] = 0x01;
    r[16] = 31;
    r[17] = 20;
    r[18] = 70;
    r[19] = 3;
    r[20] = 1;    // Monster
    r[21] = 7;    // Plant
    r[22] = 65;   // Overgrow
    r[25] = 3;    // Green
    r[28] = 0x20; // TM06
    r[29] = 0x03; // TM09, TM10
    r[39] = 0x90; // HM01, HM04
    r[40] = 0x02; // HM06
    return r;
}

RecordBytes withBytes(std::initializer_list<std::pair<int, int>> bytes, RecordBytes base)
{
    for (const auto& [offset, value] : bytes) {
        base.at(static_cast<std::size_t>(offset)) = static_cast<std::uint8_t>(value);
    }
    return base;
}

RecordBytes variedRecord(int n, unsigned seed)
{
    std::mt19937 random(seed * 1000u + static_cast<unsigned>(n));
    std::uniform_int_distribution<int> anyByte(0, 255);
    RecordBytes r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = static_cast<std::uint8_t>(anyByte(random));
    }
    // Walk every byte value through each field across the records, so that the extremes
    // (0, 255, genderless, colours 128-138 and beyond) all come up.
    r[static_cast<std::size_t>(n % 44)] = static_cast<std::uint8_t>(n % 256);
    if (n % 7 == 0) {
        r[16] = 255;
    }
    if (n % 5 == 0) {
        r[25] = static_cast<std::uint8_t>(128 + n % 11);
    }
    return r;
}

EditorFile::EditorFile(const std::map<int, RecordBytes>& records)
    : m_file(m_dir.path() / "personal.narc")
{
    writeNarc(m_file, records);
    m_editor.setNarcPath(m_file.string());
}

SpeciesEditor& EditorFile::load(int position)
{
    m_editor.lstPKMN_Click(position);
    return m_editor;
}

} // namespace morvane::test
