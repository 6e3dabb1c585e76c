/*
 * Gives tests a temporary folder of their own and the means to write, read and compare files in
 * it. Writers and readers throw when a file fails, so a broken setup is not mistaken for a result.
 * writeNarc and readRecord work with Diamond/Pearl archives, while the other file helpers handle
 * plain bytes.
 */
#include "NarcFixture.h"

#include "SpeciesTable.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace morvane::test {

TempDir::TempDir()
{
    // Random names keep parallel test processes (ctest -j) out of each other's folders.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("morvane-test-" + std::to_string(random()));
        // create_directory returns false when the name is already taken, which leads to another
        // try; other errors throw straight away.
        if (std::filesystem::create_directory(candidate)) {
            m_path = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder in " + base.string());
}

TempDir::~TempDir()
{
    std::error_code ignored; // a destructor must not throw; a leftover folder is harmless
    // Tests may have taken permissions away; give them back so the folder can go.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored)) {
        // The iterator enters a folder only when it advances, so restoring permissions here opens
        // a locked subfolder in time.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(m_path, ignored);
}

RecordBytes zeroRecord()
{
    return RecordBytes{};
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the test below. A
    // failed open shows there too.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void rewriteInPlace(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    // Opening for both reading and writing requires an existing file and does not cut it: writing
    // 10 bytes over a file of 44 leaves the last 34 as they were.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void writeNarc(const std::filesystem::path& file, const std::map<int, RecordBytes>& records)
{
    // Records the map does not name stay zero. Numbers are checked before anything is written, so
    // a bad one leaves the file untouched.
    std::array<RecordBytes, kDiamondPearlMembers> all{};
    for (const auto& [number, bytes] : records) {
        if (number < 0 || number >= kDiamondPearlMembers) {
            throw std::out_of_range("record number " + std::to_string(number) +
                                    " is outside 0-500");
        }
        all[static_cast<std::size_t>(number)] = bytes;
    }
    writeBytes(file, buildArchive(all));
}

std::vector<std::uint8_t> readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // The stream buffer iterators take every byte as it is, where formatted reading would skip
    // bytes that look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RecordBytes readRecord(const std::filesystem::path& file, int recordNumber)
{
    const std::vector<std::uint8_t> bytes = readAll(file);
    const auto start = static_cast<std::size_t>(diamondPearlRecordOffset(recordNumber));
    // A negative number is rejected first, before its converted offset is used. The sum checks
    // that the whole record lies within the file, not just its start.
    if (recordNumber < 0 || start + RecordLayout::kRecordSize > bytes.size()) {
        throw std::out_of_range("record " + std::to_string(recordNumber) + " is not in " +
                                file.string());
    }
    RecordBytes record{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), record.size(), record.begin());
    return record;
}

// Maps each differing offset to its new value, or to -1, which no byte can be, where the file
// became shorter. Going from {1, 2, 3} to {1, 5} gives 1 → 5 and 2 → -1.
std::map<std::size_t, int> changedBytes(const std::vector<std::uint8_t>& before,
                                        const std::vector<std::uint8_t>& after)
{
    std::map<std::size_t, int> changed;
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        // This test comes first so that after[i] exists in the branch below, where the length test
        // protects before[i] in the same way.
        if (i >= after.size()) {
            changed[i] = -1;
        } else if (i >= before.size() || before[i] != after[i]) {
            changed[i] = after[i];
        }
    }
    return changed;
}

} // namespace morvane::test
