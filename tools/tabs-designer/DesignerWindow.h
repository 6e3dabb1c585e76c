// The designer's main window: one live tab strip, the layout file it came from, the File menu
// (New, Open, Save, Save As, Exit) and the strip's property sheet.
#pragma once

#include "DesignerQuestions.h"
#include "platform/PropertyStore.h"

#include <QMainWindow>
#include <QPointer>

namespace morvane {

class TabStripPropertySheet;
class xpBrennTab;

class DesignerWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DesignerWindow(AskUser& ask, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    // A new strip, as a control placed on a window starts (InitProperties).
    void newLayout();
    // Replaces the strip with the one stored in the file (or Qt resource). False, after telling
    // the user, when the file cannot be read; the current strip then stays.
    bool openLayout(const QString& path);
    // Writes the layout to its file; a new layout, or one compiled into the program, asks for a
    // file first. False when nothing was written (cancelled, or the write failed and the user
    // was told).
    bool save();
    bool saveAs(const QString& path);
    bool saveAsChosen();

    // The property sheet of the strip, opened when it is not open yet: at the size of its
    // pages, beside the window when the screen has room for it there.
    TabStripPropertySheet& showProperties();

    xpBrennTab& strip() const { return *m_strip; }
    const QString& layoutPath() const { return m_path; }
    // The strip's settings differ from the ones last read or written.
    bool modified() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    xpBrennTab& replaceStrip();
    void startTracking();
    void placeSheet();
    void updateTitle();
    // True when the current layout may go: unchanged, saved, or the user lets it go.
    bool confirmDiscard();

    AskUser& m_ask;
    xpBrennTab* m_strip = nullptr;
    QString m_path;        // empty for a new layout
    PropertyStore m_saved; // the settings as last read or written
    QPointer<TabStripPropertySheet> m_sheet;
};

} // namespace morvane
