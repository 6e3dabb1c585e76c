// Answers for the designer's questions, recorded for the tests, and the strips they design.
#pragma once

#include "DesignerQuestions.h"
#include "LayoutFile.h"
#include "RecordingAskUser.h"
#include "tabstrip/StoredLayouts.h"
#include "tabstrip/xpBrennTab.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace morvane::testing_support {

// Every question is answered from the fields below and remembered, through the recording fake.
struct RecordedServices
{
    test::AskLog log;
    test::RecordingAskUser ask{log};
    std::vector<QString> messages;                      // what the designer told, in order
    std::vector<std::array<QString, 3>> pictureDialogs; // title, filter, default extension
    QString picturePath;                                // the picture dialog's answer
    std::optional<QColor>& colour = log.colour;         // the colour chooser's answer
    int& colourQuestions = log.colourQuestions;
    QString layoutToOpen;
    QString layoutToSave;
    std::vector<QString> saveSuggestions;
    AskUser::SaveAnswer& unsavedAnswer = log.saveAnswer;
    int& unsavedQuestions = log.saveQuestions;

    RecordedServices()
    {
        log.whileShown = [this] {
            if (!log.entries.back().question)
                messages.push_back(log.entries.back().text);
        };
        // The picture dialog is the one that keeps its filter entry between requests.
        log.answerFile = [this](const FileRequest& request, bool save) {
            if (save) {
                saveSuggestions.push_back(request.initialDir);
                return layoutToSave;
            }
            if (request.rememberFilter) {
                pictureDialogs.push_back({request.title, request.filter, request.defaultExtension});
                return picturePath;
            }
            return layoutToOpen;
        };
    }
    RecordedServices(const RecordedServices&) = delete;
    RecordedServices& operator=(const RecordedServices&) = delete;

    // The recorder must outlive what it is handed to.
    AskUser& services() { return ask; }
};

// Reads the layout file (or Qt resource) into the strip the way the designer opens one. False,
// with the reason in `error`, when the file is no layout; the strip is then untouched.
inline bool loadLayout(xpBrennTab& strip, const QString& path, QString* error = nullptr)
{
    const auto store = PropertyStore::loadFromFile(path, error);
    if (!store) {
        return false;
    }
    LayoutFile::restore(strip, *store);
    return true;
}

// The main window's strip, read from its compiled-in layout the way the designer opens files.
inline void loadMainWindowLayout(xpBrennTab& strip)
{
    strip.resize(465, 447);
    QString error;
    ASSERT_TRUE(loadLayout(strip, StoredLayouts::frmMainTabs(), &error)) << error.toStdString();
}

// A test of the designer on the main window's strip: answers recorded, and the settings the
// strip had when the test began.
class MainWindowStripTest : public testing::Test
{
protected:
    void SetUp() override
    {
        loadMainWindowLayout(strip);
        opened = LayoutFile::settingsOf(strip);
    }

    RecordedServices answers;
    xpBrennTab strip;
    PropertyStore opened;
};

// A BMP file of one colour, for the picture dialog to answer with.
inline QString writeBitmapFile(const QString& path, int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "BMP")) << path.toStdString();
    return path;
}

} // namespace morvane::testing_support
