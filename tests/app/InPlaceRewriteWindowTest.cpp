// The open image rewritten in place by another program with another game's image (same inode,
// same length, the same bytes where the open game's species file lay): the window's save is
// refused whether the file watcher told of the change or the rewrite came after the last
// check, and a copy of the image made for that save is removed again.
#include "ImageWindowFixture.h"
#include "data/DataFile.h"
#include "data/SpeciesSource.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <filesystem>

namespace morvane::test {
namespace {

namespace fs = std::filesystem;

class InPlaceRewriteWindowTest : public ImageWindowTest
{
protected:
    void SetUp() override
    {
        ImageWindowTest::SetUp();
        other = withGameCode(original, "IPKE");
        messages.choiceAnswer = 0; // Keep a Copy
    }
    void TearDown() override
    {
        detail::setSaveHook({});
        ImageWindowTest::TearDown();
    }

    void loadAndEdit() { openAndTypeHp(QStringLiteral("99")); }

    // The error the save showed last.
    QString lastError() const
    {
        for (auto e = messages.entries.rbegin(); e != messages.entries.rend(); ++e)
            if (e->icon == AskUser::Icon::Error)
                return e->text;
        return {};
    }

    std::vector<std::uint8_t> other; // HeartGold's code over Platinum's image
};

TEST_F(InPlaceRewriteWindowTest, AChangeTheWatcherToldOfIsResolvedAgainBeforeTheSave)
{
    for (const bool saveAll : {false, true}) {
        writeBytes(file("game.nds"), original);
        fs::remove(backup());
        messages.entries.clear();
        loadAndEdit();
        rewriteInPlace(file("game.nds"), other);
        QTRY_VERIFY_WITH_TIMEOUT(
            window->statusBar()->currentMessage().contains(QStringLiteral("changed on disk")),
            5000);
        if (saveAll)
            window->mnuSaveAll->trigger();
        else
            window->mnuSave->trigger();
        EXPECT_TRUE(lastError().contains(QStringLiteral("no longer the one that was opened")))
            << lastError().toStdString();
        EXPECT_EQ(readAll(file("game.nds")), other) << saveAll;
        // refused before the copy: neither the question nor a copy
        EXPECT_FALSE(fs::exists(backup())) << saveAll;
        EXPECT_TRUE(window->isWindowModified()) << saveAll;
    }
}

TEST_F(InPlaceRewriteWindowTest, ARewriteAfterTheChecksIsRefusedAndTheCopyForItRemoved)
{
    for (const bool saveAll : {false, true}) {
        writeBytes(file("game.nds"), original);
        fs::remove(backup());
        messages.entries.clear();
        createWindow(); // the copy is asked for and made again
        loadAndEdit();
        detail::setSaveHook([this](detail::SaveStage stage) {
            if (stage == detail::SaveStage::Locked)
                rewriteInPlace(file("game.nds"), other);
        });
        if (saveAll)
            window->mnuSaveAll->trigger();
        else
            window->mnuSave->trigger();
        detail::setSaveHook({});
        EXPECT_TRUE(lastError().contains(QStringLiteral("the file now holds another game's image")))
            << lastError().toStdString();
        EXPECT_TRUE(window->statusBar()->currentMessage().contains(
                        QStringLiteral("The copy game.nds.bak made for this save was removed")) ||
                    lastError().contains(QStringLiteral("made for this save was removed")))
            << window->statusBar()->currentMessage().toStdString();
        EXPECT_EQ(readAll(file("game.nds")), other) << saveAll;
        EXPECT_FALSE(fs::exists(backup())) << saveAll;
        EXPECT_TRUE(window->isWindowModified()) << saveAll;
    }
}

} // namespace
} // namespace morvane::test
