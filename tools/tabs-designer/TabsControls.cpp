// The Tabs page's controls: placed in pixels on a 320 x 240 page, each wired to its handler.
#include "OleColorText.h"
#include "Tabs.h"
#include "platform/QtColor.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace morvane {

namespace {

// The high bit marks a system colour index instead of an RGB value, and the low bits, here 0, are
// that index.
constexpr OleColor kScrollBarColour = 0x80000000u; // the system colour of scroll bars

// The parent owns the label, so a caller may drop the returned pointer, as the calls in
// buildControls do.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& where)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(where);
    l->setAutoFillBackground(false); // transparent: the page shows through
    return l;
}

// The parent owns the button. The click is left for the caller to connect, and an empty text suits
// a button that shows only an icon.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& where)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(where);
    return b;
}

// A 16 x 16 dark red cross, the picture of the button that clears the tab picture.
QIcon darkRedCross()
{
    QPixmap pixmap(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The round caps reach 1.25 beyond each end point, so the strokes span 2.25 to 13.75 and stay
    // inside the 16 pixels.
    painter.setPen(QPen(QColor(128, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return QIcon(pixmap);
}

} // namespace

void Tabs::buildControls()
{
    setWindowTitle(QStringLiteral("PropertyPage1"));
    // No layout manager moves the controls, so the size is fixed to match their coordinates. The
    // rightmost ones end at x = 315, as in 252 + 63.
    setFixedSize(320, 240);

    label(this, "lbl(3)", QStringLiteral("Index :"), QRect(17, 18, 65, 17));
    m_txtIndex = new QLineEdit(this);
    m_txtIndex->setObjectName(QStringLiteral("txtIndex"));
    m_txtIndex->setGeometry(98, 16, 49, 19);
    // Only the user's typing is blocked; code can still set the text.
    m_txtIndex->setReadOnly(true);
    QPalette p = m_txtIndex->palette();
    p.setColor(QPalette::Base, ScreenColor(kScrollBarColour));
    m_txtIndex->setPalette(p);

    m_hsb = new QScrollBar(Qt::Horizontal, this);
    m_hsb->setObjectName(QStringLiteral("hsb"));
    m_hsb->setGeometry(148, 16, 29, 19);
    // With equal ends the bar cannot move until the range is widened. Range and value are set
    // before the connection below, so hsb_Change does not run while the text boxes are still null.
    m_hsb->setRange(1, 1);
    m_hsb->setValue(1);
    // A change arrives with a step or at the end of a drag, not while the thumb moves.
    m_hsb->setTracking(false);
    connect(m_hsb, &QScrollBar::valueChanged, this, [this] { hsb_Change(); });

    m_cmdAddTab = button(this, "cmdAddTab", QStringLiteral("Add Tab"), QRect(180, 16, 69, 19));
    connect(m_cmdAddTab, &QPushButton::clicked, this, [this] { cmdAddTab_Click(); });
    m_cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete"), QRect(252, 16, 63, 19));
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });

    label(this, "lbl(0)", QStringLiteral("Tab Text :"), QRect(18, 40, 65, 17));
    label(this, "lbl(1)", QStringLiteral("Tab Width :"), QRect(18, 64, 65, 17));
    const std::array<QRect, 2> boxes{QRect(98, 40, 217, 19), QRect(98, 64, 73, 19)};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt(%1)").arg(i));
        box->setGeometry(boxes[static_cast<std::size_t>(i)]);
        // textChanged also fires when code sets a different text, which textEdited would not do;
        // setting the same text again emits nothing. The index is captured by value, so each box
        // keeps its own: 0 for the caption, 1 for the width.
        connect(box, &QLineEdit::textChanged, this, [this, i] { txt_Change(i); });
        m_txt[static_cast<std::size_t>(i)] = box;
    }

    m_frame1 = new QGroupBox(QStringLiteral("Tab Picture"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(8, 90, 164, 89);
    m_picTab = new QLabel(m_frame1);
    m_picTab->setObjectName(QStringLiteral("picTab"));
    // Coordinates here count from the frame, not the page: (9, 18) in a frame at (8, 90) is (17,
    // 108) on the page.
    m_picTab->setGeometry(9, 18, 62, 58);
    m_picTab->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_cmdOpenDlg = button(m_frame1, "cmdOpenDlg", QString(), QRect(78, 19, 29, 29));
    m_cmdOpenDlg->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_cmdOpenDlg->setIconSize(QSize(16, 16));
    m_cmdOpenDlg->setToolTip(QStringLiteral("Load Picture"));
    connect(m_cmdOpenDlg, &QPushButton::clicked, this, [this] { cmdOpenDlg_Click(); });
    m_cmdDel = button(m_frame1, "cmdDel", QString(), QRect(113, 19, 29, 29));
    m_cmdDel->setIcon(darkRedCross());
    m_cmdDel->setIconSize(QSize(16, 16));
    m_cmdDel->setToolTip(QStringLiteral("Clear Picture"));
    connect(m_cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
}

} // namespace morvane
