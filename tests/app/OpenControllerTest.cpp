// The open controller alone, without a window: what it makes of a path, what it asks and
// tells on the way, and the game answer it remembers for a file that cannot say its game.
#include "app/OpenController.h"

#include "GameImages.h"
#include "NarcFixture.h"
#include "RecordingAskUser.h"
#include "app/FileMemory.h"

#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

class OpenControllerTest : public ::testing::Test
{
protected:
    QString path(const char* name) const
    {
        return QString::fromStdString((dir.path() / name).string());
    }

    TempDir dir;
    AskLog log;
    RecordingAskUser ask{log};
    QString settings = path("settings.ini");
    FileMemory memory{settings};
    QWidget owner;
    OpenController opening{ask, memory, settings, &owner, [](const QString&) {}};
};

TEST_F(OpenControllerTest, ResolvesAPathOrSaysWhyNot)
{
    writeNarc(dir.path() / "personal.narc");
    writeBytes(dir.path() / "notes.txt", {'h', 'e', 'l', 'l', 'o'});
    std::filesystem::create_directory(dir.path() / "folder");
    struct Case
    {
        const char* name;
        bool answerYes;     // to "Open it anyway?"
        bool accepted;      // acceptsPath
        bool resolved;      // resolve gave a source
        bool openedAnyway;  // taken although it is no game's species file
        bool asked;         // the one message was a question
        AskUser::Icon icon; // and its icon; no message at all for a plain species file
    };
    const Case cases[] = {
        {"personal.narc", false, true, true, false, false, AskUser::Icon::None},
        {"notes.txt", false, true, false, false, true, AskUser::Icon::Warning},
        {"notes.txt", true, true, true, true, true, AskUser::Icon::Warning},
        {"missing.narc", false, true, false, false, false, AskUser::Icon::Error},
        {"folder", false, false, false, false, false, AskUser::Icon::Warning},
    };
    for (const Case& c : cases) {
        log.entries.clear();
        log.answerYes = c.answerYes;
        const QString file = path(c.name);
        const bool accepted = opening.acceptsPath(file);
        EXPECT_EQ(accepted, c.accepted) << c.name;
        std::optional<OpenedSource> opened;
        if (accepted)
            opened = opening.resolve(file);
        ASSERT_EQ(opened.has_value(), c.resolved) << c.name;
        if (opened) {
            EXPECT_EQ(opened->source.path, file.toStdString()) << c.name;
            EXPECT_EQ(opened->openedAnyway, c.openedAnyway) << c.name;
        }
        if (c.resolved && !c.asked) {
            EXPECT_TRUE(log.entries.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(log.entries.size(), 1u) << c.name;
        EXPECT_EQ(log.entries[0].question, c.asked) << c.name;
        EXPECT_EQ(log.entries[0].icon, c.icon) << c.name;
        EXPECT_TRUE(log.entries[0].text.startsWith(file)) << c.name;
    }
}

TEST_F(OpenControllerTest, TheGameOfA508RecordFileIsAskedWithTheLastAnswerAsDefault)
{
    writeBytes(dir.path() / "pl_personal.narc", stampedArchive(508, kSpeciesMark));
    const QString file = path("pl_personal.narc");

    log.choiceAnswer = 1; // HeartGold and SoulSilver
    const auto first = opening.resolve(file);
    ASSERT_TRUE(first.has_value());
    ASSERT_NE(first->source.listsGame(), nullptr);
    EXPECT_EQ(first->source.listsGame()->family, ListFamily::HeartGoldSoulSilver);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].defaultChoice, 0);

    log.choiceAnswer = std::nullopt; // Cancel: nothing is opened, the answer before stays
    EXPECT_FALSE(opening.resolve(file).has_value());
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].defaultChoice, 1);
    EXPECT_EQ(memory.chosenFamily(file), ListFamily::HeartGoldSoulSilver);
}

} // namespace
} // namespace morvane::test
