/*
 * Rebuilds a target file from a source file and a BPS patch, and holds the number coding that
 * patches use. applyPatch checks the patch's own CRC-32, the sizes and the source's CRC-32 before
 * it produces output. ActionReader then delivers one action after another, and the copy helpers
 * feed a TargetWriter, which buffers in front of the sink and can read earlier output back. The
 * target's CRC-32 is known only at the end, so the sink may already hold bytes when a PatchError
 * is thrown; its contents count only once applyPatch returns.
 */
#include "BpsPatch.h"
#include "BpsStreams.h"
#include "Crc32.h"
#include "DataFile.h"
#include "LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace morvane::bps {

// Writes seven bits a byte, lowest first, with the high bit marking the last byte. Taking one off
// before each further byte gives every value a single encoding: 127 is FF, 128 is 00 80. For 300
// the low bits are 2C, 2 remains and becomes 1, so the bytes are 2C 81.
void appendNumber(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    while (true) {
        const auto low = static_cast<std::uint8_t>(value & 0x7FU);
        value >>= 7;
        if (value == 0) {
            out.push_back(low | 0x80U);
            return;
        }
        out.push_back(low);
        --value;
    }
}

// Undoes appendNumber by adding the new `shift` for each further byte: 2C 81 gives 44, then 44 +
// 128 = 172, then 172 + 1 * 128 = 300. `at` moves only on success; running out of bytes and
// exceeding 64 bits both give nullopt.
std::optional<std::uint64_t> readNumber(std::span<const std::uint8_t> bytes, std::size_t& at)
{
    std::uint64_t value = 0;
    std::uint64_t shift = 1;
    for (std::size_t i = at; i < bytes.size(); ++i) {
        const std::uint64_t bits = bytes[i] & 0x7FU;
        // Overflow is ruled out by division before the product is formed; the test for zero bits
        // keeps that division valid.
        if (bits != 0 && (shift > UINT64_MAX / bits || value > UINT64_MAX - bits * shift)) {
            return std::nullopt;
        }
        value += bits * shift;
        if ((bytes[i] & 0x80U) != 0) {
            at = i + 1;
            return value;
        }
        if (shift > (UINT64_MAX >> 7) || value > UINT64_MAX - (shift << 7)) {
            return std::nullopt;
        }
        shift <<= 7;
        value += shift;
    }
    return std::nullopt;
}

namespace {

using detail::RandomReader;
using detail::SequentialReader;

constexpr std::size_t kFooter = 12;    // three CRC-32s
constexpr std::size_t kMaxNumber = 10; // bytes of a 64-bit number
constexpr std::size_t kTargetBuffer = detail::kSequentialChunk;

[[noreturn]] void damaged(const std::string& why)
{
    throw PatchError(PatchError::Kind::Damaged, "is damaged: " + why);
}

// Digits are filled in from the right, so leading zeros stay: 0x2C gives "0000002C".
std::string hex32(std::uint32_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xFU];
    }
    return text;
}

// The target as it is built: a buffer in front of the sink, and the CRC-32 of what went out.
class TargetWriter
{
public:
    explicit TargetWriter(ByteSink& sink) : m_sink(sink), m_buffer(kTargetBuffer) {}

    // Counts buffered bytes too, so this is the target offset at which the next byte lands.
    std::uint64_t size() const { return m_flushed + m_length; }
    // Room at the end of the buffer to write into, then advance() by what was written.
    std::span<std::uint8_t> space()
    {
        // Flushing a full buffer here means the span returned is never empty, which the loops in
        // append and copyFromSource need to make progress.
        if (m_length == m_buffer.size()) {
            flush();
        }
        return std::span<std::uint8_t>(m_buffer).subspan(m_length);
    }
    void advance(std::size_t count) { m_length += count; }
    void append(std::span<const std::uint8_t> bytes)
    {
        while (!bytes.empty()) {
            const std::span<std::uint8_t> room = space();
            const std::size_t count = std::min(room.size(), bytes.size());
            std::memcpy(room.data(), bytes.data(), count);
            advance(count);
            bytes = bytes.subspan(count);
        }
    }
    // The range must lie within size(). It may straddle the flushed part: with 1000 bytes flushed,
    // 30 bytes from 990 are 10 from the sink and 20 from the start of the buffer.
    void readBack(std::uint64_t offset, std::span<std::uint8_t> bytes)
    {
        if (offset < m_flushed) {
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), m_flushed - offset));
            m_sink.readBack(offset, bytes.first(count));
            bytes = bytes.subspan(count);
            offset += count;
        }
        std::memcpy(bytes.data(), m_buffer.data() + (offset - m_flushed), bytes.size());
    }
    // The CRC-32 covers flushed bytes only, so the rest has to go out before it is returned.
    std::uint32_t finish()
    {
        flush();
        return m_crc;
    }

private:
    void flush()
    {
        m_crc = crc32(m_crc, m_buffer.data(), m_length);
        m_sink.write(std::span<const std::uint8_t>(m_buffer).first(m_length));
        m_flushed += m_length;
        m_length = 0;
    }

    ByteSink& m_sink;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_length = 0;
    std::uint64_t m_flushed = 0;
    std::uint32_t m_crc = 0;
};

// The patch from its header to its CRC-32s, read one action at a time.
class ActionReader
{
public:
    // `size` must be at least kFooter or m_end would wrap; applyPatch checks the length
    // beforehand.
    ActionReader(morvane::detail::DataFile& patch, std::uint64_t size)
        : m_reader(patch, size), m_end(size - kFooter)
    {}

    bool atEnd() const { return m_at == m_end; }
    std::uint64_t number()
    {
        // The view may reach into the footer, so it is cut at m_end to keep CRC bytes from being
        // read as part of a number.
        const std::span<const std::uint8_t> bytes =
            m_reader.view(m_at, kMaxNumber)
                .first(static_cast<std::size_t>(std::min<std::uint64_t>(kMaxNumber, m_end - m_at)));
        std::size_t used = 0;
        const std::optional<std::uint64_t> value = readNumber(bytes, used);
        if (!value) {
            // With fewer than ten bytes left the number ran into the end of the actions; with ten
            // at hand it does not fit 64 bits.
            damaged(bytes.size() < kMaxNumber ? "it is cut short" : "it holds a number too large");
        }
        m_at += used;
        return *value;
    }
    // The next `count` bytes of the patch, a piece at a time.
    std::span<const std::uint8_t> bytes(std::uint64_t count)
    {
        // A length is checked against what is left before anything is read, so an oversized one
        // fails at once.
        if (count > m_end - m_at) {
            damaged("it is cut short");
        }
        // Asks for one byte but uses as much of the span as `count` allows; callers therefore loop
        // until they have everything.
        const std::span<const std::uint8_t> view = m_reader.view(m_at, 1);
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(view.size(), count));
        m_at += piece;
        return view.first(piece);
    }
    void skip(std::uint64_t count)
    {
        while (count > 0) {
            count -= bytes(count).size();
        }
    }

private:
    SequentialReader m_reader;
    std::uint64_t m_at = 4; // past "BPS1"
    std::uint64_t m_end;
};

// Where a copy reads from after its signed, relative offset: within [0, limit).
std::uint64_t movedOffset(std::uint64_t from, std::uint64_t encoded, std::uint64_t limit,
                          const char* what)
{
    // The lowest bit is the sign, the rest the distance: from 10, an encoded 6 leads to 13 and a 7
    // to 7.
    const std::uint64_t distance = encoded >> 1;
    // The min keeps the subtraction from wrapping should `from` lie beyond `limit`. A forward move
    // may land exactly on `limit`, so callers still test the position or length afterwards.
    if ((encoded & 1U) != 0 ? distance > from : distance > limit - std::min(from, limit)) {
        damaged(std::string("a copy reads from before or past the ") + what);
    }
    return (encoded & 1U) != 0 ? from - distance : from + distance;
}

// `from` must be below out.size(), so the period is at least 1. Starting one byte before the end
// with a count of 1000 repeats the last byte 1000 times.
void copyFromTarget(TargetWriter& out, std::uint64_t from, std::uint64_t count)
{
    // Bytes read as they are written: a copy closer than its length repeats with that period.
    const std::uint64_t period = out.size() - from;
    std::array<std::uint8_t, 4096> piece{};
    if (period < piece.size() && period < count) {
        const auto cycle = static_cast<std::size_t>(period);
        out.readBack(from, std::span<std::uint8_t>(piece).first(cycle));
        std::size_t filled = cycle;
        // Only whole cycles are laid down, so each append starts at the beginning of the pattern:
        // a period of 3 fills 4095 of the 4096 bytes.
        while (filled + cycle <= piece.size()) {
            std::memcpy(piece.data() + filled, piece.data(), cycle);
            filled += cycle;
        }
        while (count > 0) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(filled, count));
            out.append(std::span<const std::uint8_t>(piece).first(n));
            count -= n;
        }
        return;
    }
    while (count > 0) {
        // Never more than `period` bytes at once, so everything read has been written already.
        // `from` and the output advance together, which keeps the distance the same on every pass.
        const auto n = static_cast<std::size_t>(
            std::min<std::uint64_t>({count, period, std::uint64_t{piece.size()}}));
        out.readBack(from, std::span<std::uint8_t>(piece).first(n));
        out.append(std::span<const std::uint8_t>(piece).first(n));
        from += n;
        count -= n;
    }
}

void copyFromSource(TargetWriter& out, morvane::detail::DataFile& source, std::uint64_t from,
                    std::uint64_t count)
{
    while (count > 0) {
        // Reads straight into the writer's buffer, saving a second copy; advance() must follow
        // before space() is asked for again.
        const std::span<std::uint8_t> room = out.space();
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(room.size(), count));
        detail::readExactly(source, from, room.data(), n);
        out.advance(n);
        from += n;
        count -= n;
    }
}

} // namespace

PatchFacts applyPatch(const std::string& sourcePath, const std::string& patchPath, ByteSink& target,
                      std::uint64_t maxTargetSize)
{
    morvane::detail::DataFile patch(patchPath, morvane::detail::DataFile::Mode::Read, 0);
    PatchFacts facts;
    facts.patchSize = static_cast<std::uint64_t>(patch.size());
    std::array<std::uint8_t, 4> magic{};
    // A file shorter than four bytes is thus reported as no BPS patch, not as a damaged one.
    const std::size_t got = patch.readAt(0, magic.data(), magic.size());
    if (got < magic.size() || std::memcmp(magic.data(), "BPS1", 4) != 0) {
        throw PatchError(PatchError::Kind::NotBps,
                         "is not a BPS patch (it does not begin with \"BPS1\")");
    }
    // The least a patch can hold: the four magic bytes, three numbers of a byte each and the
    // footer, 19 bytes.
    if (facts.patchSize < 4 + 3 + kFooter) {
        damaged("it is cut short");
    }
    std::array<std::uint8_t, kFooter> footer{};
    detail::readExactly(patch, facts.patchSize - kFooter, footer.data(), footer.size());
    const std::uint32_t sourceCrc = LittleEndian::u32(footer, 0);
    const std::uint32_t targetCrc = LittleEndian::u32(footer, 4);
    // The footer holds the CRC-32s of source, target and patch in that order; the last covers
    // everything before itself, the other two included.
    if (detail::crcOf(patch, facts.patchSize - 4) != LittleEndian::u32(footer, 8)) {
        damaged("its CRC-32 does not match its bytes (cut short or changed)");
    }

    ActionReader actions(patch, facts.patchSize);
    facts.sourceSize = actions.number();
    facts.targetSize = actions.number();
    // The inner call reads the metadata's length, the outer one passes over that many bytes.
    actions.skip(actions.number()); // the metadata
    if (facts.targetSize > maxTargetSize) {
        throw PatchError(PatchError::Kind::TooLarge,
                         "would make a file of " + std::to_string(facts.targetSize) +
                             " bytes, more than the " + std::to_string(maxTargetSize) +
                             " bytes of the largest image it is allowed to make");
    }
    morvane::detail::DataFile source(sourcePath, morvane::detail::DataFile::Mode::Read, 0);
    const auto sourceSize = static_cast<std::uint64_t>(source.size());
    // The size is compared first because it costs nothing, while the CRC-32 takes a read of the
    // whole source.
    if (sourceSize != facts.sourceSize) {
        throw PatchError(PatchError::Kind::WrongSource,
                         "is for another image: it was made for one of " +
                             std::to_string(facts.sourceSize) + " bytes; " + sourcePath + " has " +
                             std::to_string(sourceSize));
    }
    const std::uint32_t actualCrc = detail::crcOf(source, sourceSize);
    if (actualCrc != sourceCrc) {
        throw PatchError(PatchError::Kind::WrongSource,
                         "is for another image: it was made for one whose CRC-32 is " +
                             hex32(sourceCrc) + "; that of " + sourcePath + " is " +
                             hex32(actualCrc));
    }

    TargetWriter out(target);
    // SourceCopy and TargetCopy each keep their own position, left where their last copy ended;
    // the next offset of that kind is relative to it.
    std::uint64_t sourceAt = 0;
    std::uint64_t targetAt = 0;
    while (!actions.atEnd()) {
        const std::uint64_t action = actions.number();
        // The low two bits choose the action and the rest is the length less one: 14 is kind 2
        // with length 3 + 1 = 4.
        const std::uint64_t length = (action >> 2) + 1;
        const std::uint64_t outAt = out.size();
        // This test keeps the output at or below targetSize on every round, so the subtraction
        // cannot wrap.
        if (length > facts.targetSize - outAt) {
            damaged("an action writes past the end of the target");
        }
        switch (action & 3U) {
        case 0: // SourceRead: the source's bytes at the same place
            // The target may be longer than the source, so the output position is tested first;
            // otherwise sourceSize - outAt could wrap.
            if (outAt > sourceSize || length > sourceSize - outAt) {
                damaged("an action reads past the end of the source");
            }
            copyFromSource(out, source, outAt, length);
            break;
        case 1: // TargetRead: bytes of the patch
            for (std::uint64_t left = length; left > 0;) {
                const std::span<const std::uint8_t> piece = actions.bytes(left);
                out.append(piece);
                left -= piece.size();
            }
            break;
        case 2: // SourceCopy
            sourceAt = movedOffset(sourceAt, actions.number(), sourceSize, "source");
            if (length > sourceSize - sourceAt) {
                damaged("a copy reads past the end of the source");
            }
            copyFromSource(out, source, sourceAt, length);
            sourceAt += length;
            break;
        default: // TargetCopy: bytes already written
            targetAt = movedOffset(targetAt, actions.number(), outAt, "target written so far");
            // Only the start has to be written already; the copy may run on into bytes it produces
            // itself. This also refuses a TargetCopy as the very first action.
            if (targetAt >= outAt) {
                damaged("a copy reads target bytes not yet written");
            }
            copyFromTarget(out, targetAt, length);
            targetAt += length;
            break;
        }
    }
    if (out.size() != facts.targetSize) {
        damaged("its actions end before the target is complete");
    }
    // finish() also sends the last buffered bytes to the sink, so it is needed for more than the
    // comparison.
    if (out.finish() != targetCrc) {
        damaged("the image it makes does not have the target's CRC-32");
    }
    return facts;
}

} // namespace morvane::bps
