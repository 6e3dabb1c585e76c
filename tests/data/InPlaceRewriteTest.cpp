// Another program rewriting the open image in place (same inode, same length) with another
// game's image whose unused copy of the species file lies where the open game's own did: the
// record's bytes, the identity and the length all still agree, and only the source's own bytes
// (the game code, the allocation entry, the archive header) tell. Each case states the file's
// bytes afterwards.
#include "DataFile.h"
#include "GameImages.h"
#include "NarcFixture.h"
#include "RecordFile.h"
#include "RecordSaveError.h"
#include "SpeciesSource.h"

#include <gtest/gtest.h>
#include <optional>

namespace morvane {
namespace {

using detail::SaveStage;
using Kind = RecordSaveError::Kind;

class InPlaceRewrite : public ::testing::Test
{
protected:
    InPlaceRewrite()
        : file((dir.path() / "game.nds").string()),
          diamond(test::gameImage(game(GameId::Diamond)).bytes()),
          pearl(test::withGameCode(diamond, "APAE"))
    {
        test::writeBytes(file, diamond);
        const SourceResolution resolved = resolveSource(file);
        EXPECT_EQ(resolved.status, SourceResolution::Status::Opened) << resolved.reason;
        source = *resolved.source;
        for (const int r : {7, 3}) {
            const auto offset = static_cast<std::int32_t>(source.recordPosition(r));
            writes.push_back({offset, readRecord(file, offset), edited});
        }
    }
    ~InPlaceRewrite() override { detail::setSaveHook({}); }

    // Pearl's image is copied over the file when the save reaches `stage`.
    void rewriteAt(SaveStage stage)
    {
        detail::setSaveHook([this, stage](SaveStage now) {
            if (now == stage) {
                test::rewriteInPlace(file, pearl);
            }
        });
    }

    std::optional<RecordSaveError> saveOne()
    {
        try {
            saveRecord(file, writes[0].recordOffset, writes[0].reference, edited, {},
                       source.confirmed);
        } catch (const RecordSaveError& e) {
            return e;
        }
        return std::nullopt;
    }

    std::optional<RecordSaveError> saveBoth()
    {
        try {
            saveRecords(file, writes, {false, false}, progress, source.confirmed);
        } catch (const RecordSaveError& e) {
            return e;
        }
        return std::nullopt;
    }

    // `image` with the records of the writes holding the edited bytes.
    std::vector<std::uint8_t> withEdits(std::vector<std::uint8_t> image, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i) {
            std::copy(edited.begin(), edited.end(), image.begin() + writes[i].recordOffset);
        }
        return image;
    }

    test::TempDir dir;
    std::string file;
    std::vector<std::uint8_t> diamond;
    std::vector<std::uint8_t> pearl;
    SpeciesSource source;
    std::vector<RecordWrite> writes;
    RecordBytes edited{0xE7, 0xE7, 0xE7};
    SaveProgress progress;
};

TEST_F(InPlaceRewrite, TheImagesAgreeInEverythingTheRecordSaveComparedBefore)
{
    // The case is only a case when the record's bytes lie at the same place in both.
    ASSERT_EQ(diamond.size(), pearl.size());
    const auto at = static_cast<std::size_t>(writes[0].recordOffset);
    EXPECT_TRUE(std::equal(diamond.begin() + static_cast<std::ptrdiff_t>(at),
                           diamond.begin() + static_cast<std::ptrdiff_t>(at + 44),
                           pearl.begin() + static_cast<std::ptrdiff_t>(at)));
    // and without the source's bytes the save would go into Pearl's unused copy
    rewriteAt(SaveStage::Locked);
    saveRecord(file, writes[0].recordOffset, writes[0].reference, edited);
    EXPECT_EQ(test::readAll(file), withEdits(pearl, 1));
}

TEST_F(InPlaceRewrite, BeforeTheFirstWriteIsRefusedAndWritesNothing)
{
    for (const bool together : {false, true}) {
        test::rewriteInPlace(file, diamond);
        rewriteAt(SaveStage::Locked);
        const std::optional<RecordSaveError> refused = together ? saveBoth() : saveOne();
        ASSERT_TRUE(refused) << together;
        EXPECT_EQ(refused->kind(), Kind::Replaced);
        EXPECT_TRUE(refused->recordUnchanged());
        EXPECT_NE(refused->reason().find("the file now holds another game's image"),
                  std::string::npos)
            << refused->reason();
        EXPECT_EQ(test::readAll(file), pearl) << together;
    }
    EXPECT_EQ(progress.saved, 0u);
}

TEST_F(InPlaceRewrite, WhileWritingIsReportedAsAFailureOnReadBack)
{
    for (const bool together : {false, true}) {
        test::rewriteInPlace(file, diamond);
        rewriteAt(SaveStage::Written);
        const std::optional<RecordSaveError> failed = together ? saveBoth() : saveOne();
        ASSERT_TRUE(failed) << together;
        EXPECT_EQ(failed->kind(), Kind::ReadBack);
        EXPECT_NE(failed->reason().find("written, but the file now holds another game's image"),
                  std::string::npos)
            << failed->reason();
        EXPECT_EQ(test::readAll(file), pearl) << together;
    }
    EXPECT_EQ(progress.saved, 0u); // none is told saved
}

TEST_F(InPlaceRewrite, TheSameImageCopiedBackIsWrittenAsBefore)
{
    detail::setSaveHook([this](SaveStage now) {
        if (now == SaveStage::Locked) {
            test::rewriteInPlace(file, diamond);
        }
    });
    ASSERT_FALSE(saveBoth());
    EXPECT_EQ(test::readAll(file), withEdits(diamond, 2));
    EXPECT_EQ(progress.saved, 2u);
}

TEST_F(InPlaceRewrite, TheSpeciesFileMovedInTheAllocationTableIsRefused)
{
    // Another program rebuilt the image: the species file's entry points elsewhere, the bytes
    // at the old place are left as they were.
    std::vector<std::uint8_t> rebuilt = diamond;
    const auto entry = static_cast<std::size_t>(source.confirmed.regions.at(1).offset);
    rebuilt[entry + 1] ^= 0x02;
    detail::setSaveHook([&](SaveStage now) {
        if (now == SaveStage::Locked) {
            test::rewriteInPlace(file, rebuilt);
        }
    });
    const std::optional<RecordSaveError> refused = saveOne();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), Kind::Replaced);
    EXPECT_EQ(test::readAll(file), rebuilt);
}

} // namespace
} // namespace morvane
