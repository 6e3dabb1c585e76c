// Byte access to the species data file and the bit-string conversions of its packed fields.
// Every read or write opens the file, touches one or two bytes and closes it again: nothing
// stays open and nothing is cached, so a change made by another program is seen at once.
// Only regular files are opened (see DataFile). Saving a record goes through saveRecord
// (RecordFile.h), never through the byte writes here.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvane {

// A failed file access or an unusable value text. Carries what the user needs to be told.
class FileAccessError : public std::runtime_error
{
public:
    FileAccessError(std::string path, std::int32_t position, std::string reason);
    // The same, with the reason in two halves: what was attempted and the system's answer, e.g.
    // "cannot open for writing" and "Permission denied". what() then reads
    // "<path>: cannot open for writing at position 4105: Permission denied".
    FileAccessError(std::string path, std::int32_t position, const std::string& action,
                    const std::string& cause);

    const std::string& path() const noexcept { return m_path; }
    std::int32_t position() const noexcept { return m_position; }
    const std::string& reason() const noexcept { return m_reason; }

private:
    std::string m_path;
    std::int32_t m_position;
    std::string m_reason;
};

namespace HexFunctions {

// Positions are 1-based (position 1 is the first byte); a position below 1 throws.
// Paths are UTF-8. A position past the end of the file reads as 0; a write past the end
// extends the file. A path that does not exist is never created: every routine throws
// FileAccessError for it, as for a directory, a missing permission or a failed transfer.
int ReadByte(const std::string& path, std::int32_t position);
int ReadWord(const std::string& path, std::int32_t position); // little-endian

// The value is decimal text ("45", "-1"); it is reduced modulo 256 (or 65536), a negative
// number taken in two's complement. Text that is not a whole decimal number (an optional
// leading minus and digits only, within the 32-bit range; the empty text is not one) throws
// FileAccessError before the file is touched.
void WriteByte(const std::string& path, std::int32_t position, std::string_view value);
void WriteWord(const std::string& path, std::int32_t position, std::string_view value);

// The last `width` characters of "00000000" + the upper-case hex digits of value.
std::string HexPad(std::int32_t value, int width);
// Binary digits of a non-negative value, most significant first, no leading zeros ("0" for 0).
// A negative value throws std::invalid_argument.
std::string ToBinaryString(std::int32_t value);
// The value of a string of "0"/"1" digits; the empty string gives 0. Any other character
// throws std::invalid_argument, a value beyond the 32-bit range std::out_of_range.
std::int32_t FromBinaryString(std::string_view bits);

} // namespace HexFunctions
} // namespace morvane
