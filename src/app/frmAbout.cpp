/*
 * Shows the About box over its owner window and blocks the owner meanwhile. showOver() disables
 * the owner, builds and shows the box, and returns at once instead of waiting for it to close. The
 * OK button and the Return, Enter and Escape keys all go through cmdOK_Click() to close(), and
 * closeEvent() enables the owner again, so the two functions must stay a pair.
 */
#include "frmAbout.h"

#include "AppVersion.h"
#include "FormStyle.h"
#include "LineShape.h"
#include "platform/Color.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace morvane {

frmAbout* frmAbout::showOver(QWidget* owner)
{
    owner->setEnabled(false);
    auto* box = new frmAbout(owner);
    // A child window would inherit the owner's disabled state; the box itself stays usable.
    box->setEnabled(true);
    // Centres the box on the owner, frame included. The constructor has already fixed the size at
    // 289 by 81, so the box's centre is (144, 40); an owner centred at (499, 399) puts its corner
    // at (355, 359).
    box->move(owner->frameGeometry().center() - box->rect().center());
    box->show();
    box->activateWindow();
    box->cmdOK->setFocus();
    return box;
}

frmAbout::frmAbout(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_owner(owner)
{
    // Qt deletes the box after an accepted close, so the pointer from showOver() must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    setFont(verdana(kWindowFontSize));
    useFormBackground(this);
    setFixedSize(289, 81);

    lblTitle = new QLabel(QStringLiteral("Morvane"), this);
    lblTitle->setFont(verdana(14.25));
    lblTitle->setGeometry(8, 0, 237, 23);
    QPalette black = lblTitle->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblTitle->setPalette(black);

    lblDescription = new QLabel(this);
    lblDescription->setTextFormat(Qt::PlainText);
    lblDescription->move(16, 24);
    QPalette dark = lblDescription->palette();
    dark.setColor(QPalette::WindowText, systemColor(COLOR_3DDKSHADOW));
    lblDescription->setPalette(dark);

    lblVersion = new QLabel(this);
    lblVersion->setGeometry(248, 8, 43, 15);

    Line1 = LineShape::horizontal(this, 6, 280, 56);
    Line1->setColor(QColor(0x80, 0x80, 0x80));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(8, 60, 276, 19);
    cmdOK->setFont(verdana(kSmallFontSize));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // Comes last because it fills labels that must exist by then.
    Form_Load();
}

void frmAbout::Form_Load()
{
    lblDescription->setText(QStringLiteral("This tool edits the data of each Pok\u00e9mon in\n"
                                           "the Generation IV Pok\u00e9mon games."));
    // The constructor only placed this label; its size follows from the two lines of text, so it
    // is taken after they are set.
    lblDescription->adjustSize();
    lblVersion->setText(QLatin1Char('v') + versionText());
}

void frmAbout::cmdOK_Click()
{
    close(); // closeEvent gives the owner back
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // OK is both the default and the cancel button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Clicking the button instead of calling close() keeps keyboard and mouse on one path.
        cmdOK->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void frmAbout::closeEvent(QCloseEvent* event)
{
    // However the box is closed (OK, the title bar, Alt+F4), the owner comes back before the
    // box goes. Never refused.
    if (m_owner)
        m_owner->setEnabled(true);
    event->accept();
}

} // namespace morvane
