#include "BpsPatch.h"
#include "BpsStreams.h"
#include "Crc32.h"
#include "DataFile.h"
#include "LittleEndian.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <future>

namespace morvane::bps {
namespace {

using detail::RandomReader;
using detail::SequentialReader;

constexpr std::size_t kLookahead = std::size_t{64} << 10; // what one step may look at
constexpr std::size_t kAnchor = 16;            // bytes hashed to find data moved elsewhere
constexpr std::uint64_t kMinCopy = kAnchor;    // a copy found by its anchor is at least this
constexpr std::uint64_t kMinResumed = 4;       // a copy resumed at its last distance
constexpr std::uint64_t kMinRun = 8;           // a run of one byte worth a TargetCopy
constexpr std::uint64_t kMinSplit = 3;         // equal bytes worth ending new data for
constexpr std::uint64_t kLongAgreement = 4096; // a SourceRead no copy is looked for against
constexpr std::size_t kLiteralPiece = std::size_t{64} << 10;

enum class Action : std::uint8_t
{
    SourceRead = 0,
    TargetRead = 1,
    SourceCopy = 2,
    TargetCopy = 3,
};

// The patch's bytes, buffered in front of the sink, with its CRC-32. Actions of one kind that
// follow on from each other are merged before they are written.
class PatchWriter
{
public:
    explicit PatchWriter(ByteSink& sink) : m_sink(sink) { m_buffer.reserve(kLiteralPiece * 2); }

    void sourceRead(std::uint64_t count) { pending(Action::SourceRead, 0, count); }
    void copy(Action kind, std::uint64_t from, std::uint64_t count) { pending(kind, from, count); }
    void literal(std::uint8_t byte)
    {
        if (m_count != 0) {
            flushAction();
        }
        m_literal.push_back(byte);
        if (m_literal.size() == kLiteralPiece) {
            flushLiteral();
        }
    }
    // The new bytes not yet written out, which a copy found later may take back.
    std::span<const std::uint8_t> literal() const { return m_literal; }
    void dropLiteral(std::size_t count) { m_literal.resize(m_literal.size() - count); }

    void bytes(std::span<const std::uint8_t> bytes)
    {
        m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
        if (m_buffer.size() >= kLiteralPiece) {
            drain();
        }
    }
    void finish(std::uint32_t sourceCrc, std::uint32_t targetCrc)
    {
        flushLiteral();
        flushAction();
        std::array<std::uint8_t, 8> crcs{};
        LittleEndian::put32(crcs, 0, sourceCrc);
        LittleEndian::put32(crcs, 4, targetCrc);
        bytes(crcs);
        m_crc = crc32(m_crc, m_buffer.data(), m_buffer.size());
        std::array<std::uint8_t, 4> own{};
        LittleEndian::put32(own, 0, m_crc);
        m_buffer.insert(m_buffer.end(), own.begin(), own.end());
        m_size += m_buffer.size();
        m_sink.write(m_buffer);
        m_buffer.clear();
    }
    std::uint64_t size() const { return m_size; }

    void number(std::uint64_t value)
    {
        m_number.clear();
        appendNumber(m_number, value);
        bytes(m_number);
    }

private:
    void pending(Action kind, std::uint64_t from, std::uint64_t count)
    {
        flushLiteral();
        if (m_count != 0 &&
            (kind != m_kind || (kind != Action::SourceRead && from != m_from + m_count))) {
            flushAction();
        }
        if (m_count == 0) {
            m_kind = kind;
            m_from = from;
        }
        m_count += count;
    }
    void header(Action kind, std::uint64_t count)
    {
        number(((count - 1) << 2) | static_cast<std::uint64_t>(kind));
    }
    // A copy's start, as a signed distance from where the last copy of its kind ended.
    void distance(std::uint64_t& last, std::uint64_t from, std::uint64_t count)
    {
        number(from >= last ? (from - last) << 1 : ((last - from) << 1) | 1U);
        last = from + count;
    }
    void flushAction()
    {
        if (m_count == 0) {
            return;
        }
        header(m_kind, m_count);
        if (m_kind == Action::SourceCopy) {
            distance(m_sourceAt, m_from, m_count);
        } else if (m_kind == Action::TargetCopy) {
            distance(m_targetAt, m_from, m_count);
        }
        m_count = 0;
    }
    void flushLiteral()
    {
        if (m_literal.empty()) {
            return;
        }
        header(Action::TargetRead, m_literal.size());
        bytes(m_literal);
        m_literal.clear();
    }
    void drain()
    {
        m_crc = crc32(m_crc, m_buffer.data(), m_buffer.size());
        m_sink.write(m_buffer);
        m_size += m_buffer.size();
        m_buffer.clear();
    }

    ByteSink& m_sink;
    std::vector<std::uint8_t> m_buffer;
    std::vector<std::uint8_t> m_number;
    std::vector<std::uint8_t> m_literal;
    Action m_kind = Action::SourceRead;
    std::uint64_t m_from = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_sourceAt = 0;
    std::uint64_t m_targetAt = 0;
    std::uint64_t m_size = 0;
    std::uint32_t m_crc = 0;
};

std::uint64_t hashAnchor(const std::uint8_t* p)
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    const std::uint64_t h = (a * 0x9E3779B97F4A7C15ULL) ^ std::rotl(b * 0xC2B2AE3D27D4EB4FULL, 31);
    return h ^ (h >> 29);
}

// Where 16-byte anchors were seen: the source's at every block boundary, and the target's new
// data at its block boundaries. One entry a slot, the latest kept: a missed match only makes
// the patch longer.
class AnchorIndex
{
public:
    explicit AnchorIndex(std::uint64_t largest)
    {
        constexpr std::uint64_t kMaxBlocks = std::uint64_t{1} << 18;
        m_blockShift = 6;
        while ((largest >> m_blockShift) > kMaxBlocks) {
            ++m_blockShift;
        }
        const std::uint64_t blocks = std::max<std::uint64_t>(largest >> m_blockShift, 1024);
        // Twice as many slots as blocks, so that most of the early anchors are still there.
        m_slots.assign(std::bit_ceil(blocks) * 2, 0);
    }
    std::uint64_t blockSize() const { return std::uint64_t{1} << m_blockShift; }

    void insert(std::uint64_t hash, std::uint64_t offset, bool fromTarget)
    {
        const std::uint64_t entry = ((offset >> m_blockShift) << 1) | (fromTarget ? 1U : 0U);
        m_slots[slot(hash)] = (hash & 0xFFFFFFFF00000000ULL) | (entry + 1);
    }
    struct Found
    {
        std::uint64_t offset;
        bool fromTarget;
    };
    std::optional<Found> find(std::uint64_t hash) const
    {
        const std::uint64_t stored = m_slots[slot(hash)];
        if (stored == 0 || (stored >> 32) != (hash >> 32)) {
            return std::nullopt;
        }
        const std::uint64_t entry = (stored & 0xFFFFFFFFU) - 1;
        return Found{(entry >> 1) << m_blockShift, (entry & 1U) != 0};
    }

private:
    std::size_t slot(std::uint64_t hash) const
    {
        return static_cast<std::size_t>(hash & (m_slots.size() - 1));
    }

    std::vector<std::uint64_t> m_slots;
    int m_blockShift = 6;
};

// How many bytes from the start the two spans share.
std::size_t commonPrefix(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    const std::size_t n = std::min(a.size(), b.size());
    constexpr std::size_t kStep = 4096;
    std::size_t i = 0;
    while (i + kStep <= n && std::memcmp(a.data() + i, b.data() + i, kStep) == 0) {
        i += kStep;
    }
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little) {
                return i + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
            }
            break;
        }
    }
    while (i < n && a[i] == b[i]) {
        ++i;
    }
    return i;
}

struct Copy
{
    Action kind;
    std::uint64_t from;
    std::uint64_t count;    // from the copy's start
    std::uint64_t back = 0; // of which new bytes before the step's position it took back
};

// Where the last copy ended, in what it copied from and in the target.
struct CopyEnd
{
    Action kind;
    std::uint64_t from;
    std::uint64_t at;
};

class PatchMaker
{
public:
    PatchMaker(morvane::detail::DataFile& source, morvane::detail::DataFile& target, ByteSink& sink)
        : m_sourceFile(source), m_targetFile(target),
          m_sourceSize(static_cast<std::uint64_t>(source.size())),
          m_targetSize(static_cast<std::uint64_t>(target.size())), m_source(source, m_sourceSize),
          m_target(target, m_targetSize), m_sourceCopies(source, m_sourceSize),
          m_targetCopies(target, m_targetSize), m_index(std::max(m_sourceSize, m_targetSize)),
          m_out(sink)
    {}

    PatchFacts run()
    {
        m_out.bytes(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("BPS1"), 4));
        m_out.number(m_sourceSize);
        m_out.number(m_targetSize);
        m_out.number(0); // no metadata
        // The CRC-32s are worked out beside the comparison, each over its own reads.
        auto sourceCrc = std::async(std::launch::async,
                                    [this] { return detail::crcOf(m_sourceFile, m_sourceSize); });
        auto targetCrc = std::async(std::launch::async,
                                    [this] { return detail::crcOf(m_targetFile, m_targetSize); });
        std::uint64_t t = 0;
        while (t < m_targetSize) {
            t += step(t, m_target.view(t, kLookahead));
        }
        m_target.finish();
        m_source.finish();
        m_out.finish(sourceCrc.get(), targetCrc.get());
        return {m_sourceSize, m_targetSize, m_out.size()};
    }

private:
    // Covers the target from t on with one action (or one new byte); returns how far it got.
    std::uint64_t step(std::uint64_t t, std::span<const std::uint8_t> here)
    {
        std::uint64_t same = 0;
        if (t < m_sourceSize) {
            const std::span<const std::uint8_t> there = m_source.view(t, kLookahead);
            indexSource(t, there);
            same = commonPrefix(here, there);
            if (same >= kLongAgreement) {
                return take(t, {Action::SourceRead, t, same}, here);
            }
        }
        // Inside a moved file the old bytes at the same place may agree for a stretch (both
        // zeros, say): the copy going on is then the longer action.
        // The copy going on and one found by its anchor, the longer taken: a copy can follow a
        // look-alike (another copy of the same archive) until a better one shows itself.
        std::optional<Copy> best = m_last ? resumed(t, here) : std::nullopt;
        const std::optional<Copy> found = here.size() >= kAnchor ? anchored(t, here) : std::nullopt;
        const bool takeFound = found && (!best || found->count > best->count);
        if (takeFound) {
            best = found;
        }
        // A byte or two that happen to agree inside new data are not worth two more actions.
        if (same > 0 && (!best || best->count <= same) &&
            (same >= kMinSplit || m_out.literal().empty())) {
            return take(t, {Action::SourceRead, t, same}, here);
        }
        if (takeFound) {
            best = extendBack(*best);
        }
        if (!best && t > 0) {
            best = run(t, here);
        }
        if (best) {
            return take(t, *best, here);
        }
        if ((t & (m_index.blockSize() - 1)) == 0 && here.size() >= kAnchor) {
            m_index.insert(hashAnchor(here.data()), t, true);
        }
        m_out.literal(here[0]);
        m_previous = here[0];
        return 1;
    }

    std::uint64_t take(std::uint64_t t, const Copy& copy, std::span<const std::uint8_t> here)
    {
        const std::uint64_t advance = copy.count - copy.back;
        if (copy.kind == Action::SourceRead) {
            m_out.sourceRead(copy.count);
        } else {
            m_out.copy(copy.kind, copy.from, copy.count);
            m_last = CopyEnd{copy.kind, copy.from + copy.count, t + advance};
        }
        m_previous = here[static_cast<std::size_t>(advance - 1)];
        return advance;
    }

    // The source's anchors as far as they have been read.
    void indexSource(std::uint64_t t, std::span<const std::uint8_t> there)
    {
        const std::uint64_t end = t + there.size();
        const std::uint64_t block = m_index.blockSize();
        for (; m_indexed + kAnchor <= end; m_indexed += block) {
            if (m_indexed >= t) {
                m_index.insert(hashAnchor(there.data() + (m_indexed - t)), m_indexed, false);
            }
        }
    }

    // How many bytes of `here` the copy source holds from `from` on.
    std::uint64_t matching(Action kind, std::uint64_t from, std::span<const std::uint8_t> here)
    {
        RandomReader& reader = kind == Action::SourceCopy ? m_sourceCopies : m_targetCopies;
        std::uint64_t count = 0;
        while (count < here.size()) {
            const std::span<const std::uint8_t> piece =
                reader.view(from + count, std::min(here.size() - count, detail::kRandomChunk));
            if (piece.empty()) {
                break;
            }
            const std::size_t same = commonPrefix(here.subspan(count), piece);
            count += same;
            if (same < piece.size()) {
                break;
            }
        }
        return count;
    }

    // The last copy carried on at the same distance, past the bytes that differed.
    std::optional<Copy> resumed(std::uint64_t t, std::span<const std::uint8_t> here)
    {
        const CopyEnd& last = *m_last;
        const std::uint64_t from = last.from + (t - last.at);
        const bool fromTarget = last.kind == Action::TargetCopy;
        if ((fromTarget && from >= t) || (!fromTarget && from >= m_sourceSize)) {
            return std::nullopt;
        }
        const std::uint64_t count = matching(last.kind, from, here);
        if (count < kMinResumed) {
            return std::nullopt;
        }
        return Copy{last.kind, from, count};
    }

    std::optional<Copy> anchored(std::uint64_t t, std::span<const std::uint8_t> here)
    {
        const auto found = m_index.find(hashAnchor(here.data()));
        if (!found || (found->fromTarget && found->offset >= t)) {
            return std::nullopt;
        }
        const Action kind = found->fromTarget ? Action::TargetCopy : Action::SourceCopy;
        const std::uint64_t count = matching(kind, found->offset, here);
        if (count < kMinCopy) {
            return std::nullopt;
        }
        return Copy{kind, found->offset, count};
    }

    // A copy found at its anchor may have started within the new bytes just before it.
    Copy extendBack(Copy copy)
    {
        const std::span<const std::uint8_t> literal = m_out.literal();
        morvane::detail::DataFile& file =
            copy.kind == Action::SourceCopy ? m_sourceFile : m_targetFile;
        std::array<std::uint8_t, 4096> before{};
        std::size_t back = 0;
        while (back < literal.size() && back < copy.from) {
            const auto count = static_cast<std::size_t>(
                std::min<std::uint64_t>({before.size(), literal.size() - back, copy.from - back}));
            detail::readExactly(file, copy.from - back - count, before.data(), count);
            std::size_t same = 0;
            while (same < count &&
                   before[count - 1 - same] == literal[literal.size() - 1 - back - same]) {
                ++same;
            }
            back += same;
            if (same < count) {
                break;
            }
        }
        m_out.dropLiteral(back);
        return {copy.kind, copy.from - back, copy.count + back, back};
    }

    // A run of the byte just written, as a copy of it.
    std::optional<Copy> run(std::uint64_t t, std::span<const std::uint8_t> here)
    {
        std::size_t count = 0;
        while (count < here.size() && here[count] == m_previous) {
            ++count;
        }
        if (count < kMinRun) {
            return std::nullopt;
        }
        return Copy{Action::TargetCopy, t - 1, count};
    }

    morvane::detail::DataFile& m_sourceFile;
    morvane::detail::DataFile& m_targetFile;
    std::uint64_t m_sourceSize;
    std::uint64_t m_targetSize;
    SequentialReader m_source;
    SequentialReader m_target;
    RandomReader m_sourceCopies;
    RandomReader m_targetCopies;
    AnchorIndex m_index;
    PatchWriter m_out;
    std::optional<CopyEnd> m_last;
    std::uint64_t m_indexed = 0;
    std::uint8_t m_previous = 0;
};

} // namespace

PatchFacts makePatch(const std::string& source, const std::string& target, ByteSink& patch)
{
    morvane::detail::DataFile sourceFile(source, morvane::detail::DataFile::Mode::Read, 0);
    morvane::detail::DataFile targetFile(target, morvane::detail::DataFile::Mode::Read, 0);
    return PatchMaker(sourceFile, targetFile, patch).run();
}

} // namespace morvane::bps
