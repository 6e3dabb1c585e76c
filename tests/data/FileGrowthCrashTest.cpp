// The proof that growing a file inside an image never leaves a broken image: every write,
// fsync and ftruncate of the operation is recorded, on its way to success and on every failure
// path, and every state a crash could leave is rebuilt and read back. Between two successful
// fsyncs the disk may have taken any subset of the writes, and of each write any of its 512-byte
// sectors; what was synced is there for sure.
#include "AccessLog.h"
#include "DataFile.h"
#include "GrowthImages.h"

#include <gtest/gtest.h>
#include <optional>

namespace morvane {
namespace {

using detail::FaultPlan;
using detail::RecordedAccess;
using Access = FaultPlan::Access;
using Kind = FileReplaceError::Kind;
using test::Bytes;
using test::GrowthCase;

constexpr std::int64_t kSector = 512;

// One write split at the sectors it covers.
std::vector<RecordedAccess> sectorsOf(const RecordedAccess& write)
{
    std::vector<RecordedAccess> pieces;
    std::size_t done = 0;
    while (done < write.bytes.size()) {
        const std::int64_t at = write.offset + static_cast<std::int64_t>(done);
        const auto length = std::min<std::size_t>(write.bytes.size() - done,
                                                  static_cast<std::size_t>(kSector - at % kSector));
        RecordedAccess piece = write;
        piece.offset = at;
        piece.bytes.assign(write.bytes.begin() + static_cast<std::ptrdiff_t>(done),
                           write.bytes.begin() + static_cast<std::ptrdiff_t>(done + length));
        pieces.push_back(std::move(piece));
        done += length;
    }
    return pieces;
}

void apply(Bytes& image, const RecordedAccess& access)
{
    if (access.kind == RecordedAccess::Kind::Write) {
        const auto end = static_cast<std::size_t>(access.offset) + access.bytes.size();
        if (end > image.size()) {
            image.resize(end, 0); // what a write past the end leaves before it: a hole of zeros
        }
        std::copy(access.bytes.begin(), access.bytes.end(), image.begin() + access.offset);
    } else if (access.kind == RecordedAccess::Kind::Truncate) {
        image.resize(static_cast<std::size_t>(access.offset));
    }
}

// What reached the image, split at its successful fsyncs.
std::vector<std::vector<RecordedAccess>> epochs(const std::vector<RecordedAccess>& log,
                                                const std::string& path)
{
    std::vector<std::vector<RecordedAccess>> result(1);
    for (const RecordedAccess& a : log) {
        if (a.path != path) {
            continue;
        }
        if (a.kind == RecordedAccess::Kind::Sync) {
            if (a.ok()) {
                result.emplace_back();
            }
        } else if (a.kind == RecordedAccess::Kind::Truncate ? a.ok() : !a.bytes.empty()) {
            result.back().push_back(a);
        }
    }
    return result;
}

// Every state a crash could leave: for each epoch, the ones before it whole, then any subset of
// its accesses, and of each write any non-empty subset of its sectors, applied in order.
int checkEveryCrash(const std::vector<RecordedAccess>& log, const GrowthCase& c,
                    const std::string& label)
{
    const auto parts = epochs(log, c.path.string());
    Bytes base = c.original;
    int states = 0;
    for (std::size_t e = 0; e < parts.size(); ++e) {
        // Each access of the epoch as its alternatives: absent, or one way it could have landed.
        std::vector<std::vector<std::vector<RecordedAccess>>> ways;
        for (const RecordedAccess& a : parts[e]) {
            std::vector<std::vector<RecordedAccess>> options{{}};
            if (a.kind == RecordedAccess::Kind::Write) {
                const auto sectors = sectorsOf(a);
                EXPECT_LE(sectors.size(), 12u) << label;
                for (std::uint32_t mask = 1; mask < (1u << sectors.size()); ++mask) {
                    std::vector<RecordedAccess> landed;
                    for (std::size_t s = 0; s < sectors.size(); ++s) {
                        if ((mask >> s & 1u) != 0) {
                            landed.push_back(sectors[s]);
                        }
                    }
                    options.push_back(std::move(landed));
                }
            } else {
                options.push_back({a});
            }
            ways.push_back(std::move(options));
        }
        std::vector<std::size_t> pick(ways.size(), 0);
        while (true) {
            Bytes state = base;
            std::string which;
            for (std::size_t i = 0; i < ways.size(); ++i) {
                for (const RecordedAccess& a : ways[i][pick[i]]) {
                    apply(state, a);
                }
                which.append(" ").append(std::to_string(pick[i]));
            }
            test::expectConsistent(state, c, label + ", epoch " + std::to_string(e) + ":" + which);
            ++states;
            std::size_t i = 0;
            while (i < ways.size() && ++pick[i] == ways[i].size()) {
                pick[i++] = 0;
            }
            if (i == ways.size()) {
                break;
            }
        }
        for (const RecordedAccess& a : parts[e]) {
            apply(base, a);
        }
    }
    return states;
}

struct GrowthRun
{
    const char* name;
    std::vector<FaultPlan> faults;
    std::optional<Kind> kind;        // none: the replacement succeeds
    std::optional<Kind> trimmedKind; // when it differs for an image that had to grow
};

// Every failing access on the way, as the fault seam makes it fail. The writes are, in order:
// 1 the new bytes, 2 the header, 3 the allocation entry (or, after a failed header, 3 the old
// header put back); an fsync follows each of them.
const std::vector<GrowthRun>& runs()
{
    static const std::vector<GrowthRun> all = {
        {"success", {}, std::nullopt, std::nullopt},
        {"new bytes refused", {{Access::Write, 1, 0}}, Kind::Unchanged, std::nullopt},
        {"new bytes cut part-way", {{Access::Write, 1, 1100}}, Kind::Unchanged, std::nullopt},
        {"new bytes not synced", {{Access::Sync, 1}}, Kind::Unchanged, std::nullopt},
        {"new bytes refused, cutting back refused",
         {{Access::Write, 1, 1100}, {Access::Truncate, 1}},
         Kind::Unchanged,
         Kind::LeftLonger},
        {"header refused", {{Access::Write, 2, 0}}, Kind::Unchanged, std::nullopt},
        {"header not synced", {{Access::Sync, 2}}, Kind::Unchanged, std::nullopt},
        {"header not synced, cutting back refused",
         {{Access::Sync, 2}, {Access::Truncate, 1}},
         Kind::Unchanged,
         Kind::LeftLonger},
        {"header refused, nothing to undo",
         {{Access::Write, 2, 0, 5, 2}},
         Kind::Unchanged,
         std::nullopt},
        {"header and its undoing not synced",
         {{Access::Sync, 2, 0, 5, 2}},
         Kind::HeaderUnknown,
         std::nullopt},
        {"entry refused", {{Access::Write, 3, 0}}, Kind::Undecided, std::nullopt},
        {"entry not synced", {{Access::Sync, 3}}, Kind::Undecided, std::nullopt},
    };
    return all;
}

struct Variant
{
    const char* name;
    test::NdsImageBuilder image;
    bool grows; // the image file must get longer
};

std::vector<Variant> variants()
{
    return {
        {"padded with 0xFF", test::growableImage().deviceCapacity(0).paddedToCapacity(), false},
        {"trimmed", test::growableImage().deviceCapacity(0).trimmed(), true},
        {"with a used size that a tool did not update",
         test::growableImage().deviceCapacity(0).usedSize(0x1000).paddedToCapacity(), false},
    };
}

TEST(FileGrowthCrash, EveryStateACrashCanLeaveHoldsTheOldFileOrTheNewOne)
{
    int states = 0;
    for (const Variant& v : variants()) {
        for (const GrowthRun& run : runs()) {
            const std::string label = std::string(v.name) + ", " + run.name;
            GrowthCase c(v.image);
            std::vector<RecordedAccess> log;
            detail::setAccessLog(&log);
            detail::setFaultPlans(run.faults);
            std::optional<Kind> kind;
            std::string message;
            try {
                const ReplacedFile placed = c.grow();
                EXPECT_EQ(placed.extended, v.grows) << label;
            } catch (const FileReplaceError& e) {
                kind = e.kind();
                message = e.what();
            }
            detail::setFaultPlans({});
            detail::setAccessLog(nullptr);
            const std::optional<Kind> expected =
                v.grows && run.trimmedKind ? run.trimmedKind : run.kind;
            EXPECT_EQ(kind, expected) << label << ": " << message;
            states += checkEveryCrash(log, c, label);

            const Bytes now = c.onDisk();
            const test::Seen seen = test::expectConsistent(now, c, label + ", on disk");
            if (!kind) {
                EXPECT_TRUE(seen.grown) << label;
            } else if (*kind != Kind::Undecided) {
                EXPECT_TRUE(seen.old) << label << ": " << message;
                EXPECT_TRUE(std::equal(now.begin(), now.begin() + 0x200, c.original.begin()) ||
                            kind == Kind::HeaderUnknown)
                    << label << ": the header is not the old one";
            }
            if (kind == Kind::Unchanged) {
                EXPECT_EQ(now.size(), c.original.size()) << label;
            }
            if (kind == Kind::LeftLonger) {
                EXPECT_GT(now.size(), c.original.size()) << label;
            }
        }
    }
    // Far more than the runs: the sectors of the new bytes torn every way.
    EXPECT_GT(states, 1000);
}

} // namespace
} // namespace morvane
