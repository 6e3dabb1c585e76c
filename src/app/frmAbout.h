// The About box: title, description and version. It disables its owner while it is open and
// enables it again however it is closed (OK, Enter, Escape, the close button).
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace morvane {

class LineShape;

class frmAbout : public QWidget
{
public:
    // Disables the owner window as a whole and shows a new box centred over it, not modal.
    // The box deletes itself when closed.
    static frmAbout* showOver(QWidget* owner);

    QLabel* lblTitle;
    QLabel* lblDescription;
    QLabel* lblVersion;
    LineShape* Line1;
    QPushButton* cmdOK;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmAbout(QWidget* owner);
    void Form_Load();
    void cmdOK_Click();

    QPointer<QWidget> m_owner;
};

} // namespace morvane
