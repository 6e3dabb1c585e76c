// Answers for the designer's questions, recorded for the tests, and the strips they design.
#pragma once

#include "DesignerServices.h"
#include "LayoutFile.h"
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

// Every question is answered from the fields below and remembered.
struct RecordedServices
{
    std::vector<QString> messages;
    std::vector<std::array<QString, 3>> pictureDialogs; // title, filter, default extension
    QString picturePath;                                // the picture dialog's answer
    std::optional<QColor> colour;                       // the colour chooser's answer
    int colourQuestions = 0;
    QString layoutToOpen;
    QString layoutToSave;
    std::vector<QString> saveSuggestions;
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Cancel;
    int unsavedQuestions = 0;

    // The recorder must outlive what it is handed to.
    DesignerServices services()
    {
        DesignerServices s;
        s.showMessage = [this](const QString& text) { messages.push_back(text); };
        s.showOpenDialog = [this](const QString& title, const QString& filter,
                                  const QString& defaultExtension) {
            pictureDialogs.push_back({title, filter, defaultExtension});
            return picturePath;
        };
        s.chooseColor = [this](const QColor&, const QString&) {
            ++colourQuestions;
            return colour;
        };
        s.chooseLayoutToOpen = [this] { return layoutToOpen; };
        s.chooseLayoutToSave = [this](const QString& current) {
            saveSuggestions.push_back(current);
            return layoutToSave;
        };
        s.askSaveChanges = [this] {
            ++unsavedQuestions;
            return unsavedAnswer;
        };
        return s;
    }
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
