// The Tabs property page of the tab strip: edits one tab at a time (caption, width, picture) of
// the strip being designed, and adds or deletes tabs. It holds no copy of the tabs: it reads the
// shown tab from the strip and writes its boxes back into tab CurrentTab when it applies.
#pragma once

#include "DesignerQuestions.h"
#include "PropertyPage.h"
#include "tabstrip/cTabs.h"

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace morvane {

class Tabs : public PropertyPage
{
    Q_OBJECT

public:
    // Uses the picture dialog to choose a picture and the designer's messages to explain what
    // could not be done.
    explicit Tabs(AskUser& ask, QWidget* parent = nullptr);

    void SelectionChanged(xpBrennTab& strip) override;
    bool CanApply() override;
    // Writes caption, width and picture into tab CurrentTab. A width box that is not a number
    // is reported and nothing is written, the boxes keeping what they hold.
    bool ApplyChanges() override;

    // The handlers of the page's controls; the widgets call them, and so may a test.
    void hsb_Change();
    void txt_Change(int Index);
    void cmdAddTab_Click();
    void cmdDelete_Click();
    void cmdOpenDlg_Click();
    void cmdDel_Click();

    xpBrennTab* EditedStrip() const { return m_editedStrip; }
    std::int32_t CurrentTab() const { return m_currentTab; }
    // The picture that picTab shows, or none.
    const TabPictureRef& picTabPicture() const { return m_picture; }

    // The controls, for the designer's tests.
    QLineEdit& txtIndex() const { return *m_txtIndex; }
    QScrollBar& hsb() const { return *m_hsb; }
    QPushButton& cmdAddTab() const { return *m_cmdAddTab; }
    QPushButton& cmdDelete() const { return *m_cmdDelete; }
    QLineEdit& txt(int Index) const { return *m_txt.at(static_cast<std::size_t>(Index)); }
    QLabel& picTab() const { return *m_picTab; }
    QPushButton& cmdOpenDlg() const { return *m_cmdOpenDlg; }
    QPushButton& cmdDel() const { return *m_cmdDel; }

private:
    void buildControls();
    // Assigning a box from code raises its change handling, as a user's edit does.
    void setBoxText(int index, const QString& text);
    void setPicture(TabPictureRef picture);
    // The width the apply would write; none, after telling the user, for a box that is not a
    // number.
    std::optional<std::int32_t> widthToApply();

    AskUser& m_ask;
    xpBrennTab* m_editedStrip = nullptr;
    std::int32_t m_currentTab = 0;
    TabPictureRef m_picture;

    QLineEdit* m_txtIndex = nullptr;
    QScrollBar* m_hsb = nullptr;
    QPushButton* m_cmdAddTab = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    std::array<QLineEdit*, 2> m_txt{};
    QGroupBox* m_frame1 = nullptr;
    QLabel* m_picTab = nullptr;
    QPushButton* m_cmdOpenDlg = nullptr;
    QPushButton* m_cmdDel = nullptr;
};

} // namespace morvane
