// Records and files the editor tests share: a known species record, and a file that holds it.
#pragma once

#include "ArchiveLayout.h"
#include "NarcFixture.h"
#include "SpeciesEditor.h"

#include <filesystem>
#include <initializer_list>
#include <map>
#include <utility>

namespace morvane::test {

// Bulbasaur as the game stores it: 45/49/49/45/65/65, Grass/Poison, catch rate 45, base
// experience 64, growth rate 3, one Sp. Atk effort point, gender 31, hatch 20, happiness 70,
// Monster/Plant, Overgrow, colour Green, TM06, TM09, TM10, HM01, HM04, HM06.
RecordBytes bulbasaurRecord();

// Record `n` of a deterministic spread of bytes covering every value a byte can take, values
// the lists cannot show and colours with bit 7 set included.
RecordBytes variedRecord(int n, unsigned seed);

// `base` with the given bytes (offset, value) set.
RecordBytes withBytes(std::initializer_list<std::pair<int, int>> bytes, RecordBytes base = {});

// A personal.narc in a fresh folder, and an editor pointed at it.
class EditorFile
{
public:
    explicit EditorFile(const std::map<int, RecordBytes>& records = {});

    const std::filesystem::path& file() const { return m_file; }
    SpeciesEditor& editor() { return m_editor; }
    // Loads list position `position` and returns the editor.
    SpeciesEditor& load(int position);
    RecordBytes record(int recordNumber) const { return readRecord(m_file, recordNumber); }

private:
    TempDir m_dir;
    std::filesystem::path m_file;
    SpeciesEditor m_editor;
};

} // namespace morvane::test
