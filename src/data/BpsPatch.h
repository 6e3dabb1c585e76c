// BPS patches, the format the common ROM patchers share: "BPS1", the source, target and
// metadata sizes, the actions that build the target (SourceRead, TargetRead, SourceCopy,
// TargetCopy), then the CRC-32s of source, target and patch. Making and applying both stream
// the files through fixed buffers, so a 128 MB image is never held in memory.
#pragma once

#include "ByteSink.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvane::bps {

// The format's numbers: seven bits a byte, lowest first, the top bit set on the last byte, and
// every byte before it standing for one more than its bits (so each number has one encoding).
void appendNumber(std::vector<std::uint8_t>& out, std::uint64_t value);
// The number at `at`, which moves past it; nullopt when the bytes end first or the number does
// not fit in 64 bits.
std::optional<std::uint64_t> readNumber(std::span<const std::uint8_t> bytes, std::size_t& at);

// A patch that is refused, with why; the message reads after the patch's name ("is damaged:
// its CRC-32 does not match its bytes ..."). Nothing of the target has been put in place.
class PatchError : public std::runtime_error
{
public:
    enum class Kind
    {
        NotBps,      // does not begin with "BPS1"
        Damaged,     // cut short, a wrong CRC-32, actions outside the files
        WrongSource, // made for another image (its size or CRC-32)
        TooLarge,    // the target would be larger than allowed
    };
    PatchError(Kind kind, const std::string& reason) : std::runtime_error(reason), m_kind(kind) {}
    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

struct PatchFacts
{
    std::uint64_t sourceSize = 0;
    std::uint64_t targetSize = 0;
    std::uint64_t patchSize = 0;
};

// Writes to `patch` a patch that turns the file `source` into the file `target`: runs the two
// share at the same place are SourceRead, data found elsewhere in the source (a moved file) is
// SourceCopy, repeats of the target's own bytes are TargetCopy, and only the rest is written
// out. Throws FileAccessError when a file cannot be read or changes size while it is read.
PatchFacts makePatch(const std::string& source, const std::string& target, ByteSink& patch);

// Applies the patch file to the file `source`, writing the target to `target`. Checked in this
// order: the patch's own CRC-32 (a damaged patch is not taken for one of another image), the
// source's size and CRC-32, then every action while it is applied, and at the end the target's
// CRC-32. Throws PatchError, or FileAccessError for a file that cannot be read.
PatchFacts applyPatch(const std::string& source, const std::string& patch, ByteSink& target,
                      std::uint64_t maxTargetSize);

} // namespace morvane::bps
