#include "TmHmPage.h"

#include "FormControls.h"
#include "FormStyle.h"
#include "LineShape.h"
#include "data/ValueLists.h"

#include <QCheckBox>
#include <QLabel>
#include <QProxyStyle>

namespace morvane {

namespace {

// The machine boxes are 49 pixels wide; a narrower gap between box and caption keeps
// "HM01" whole in the faces that stand in for Verdana.
class CompactCheckStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing)
            return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
constexpr int kColumnLeft[6] = {0, 65, 128, 192, 256, 320};

} // namespace

QPoint TmHmPage::machinePosition(int index)
{
    if (index >= kTmCount)
        return {384, 24 + 24 * (index - kTmCount)};
    // Each column holds two blocks of eight TMs, one over the other.
    const int block = index / 8;
    const int row = index % 8;
    return {kColumnLeft[block / 2], 24 + 200 * (block % 2) + 24 * row};
}

TmHmPage::TmHmPage(QWidget* parent) : QWidget(parent)
{
    markContainer(this);
    // An opaque picture container in the form's colour, as the frames' containers are.
    setAutoFillBackground(true);
    setGeometry(16, 32, 441, 409);

    lblTMHMInfo = makeLabel(this, QStringLiteral("HINT: Hover the TMs/HMs to see its name."),
                            {0, 0, 330, 14}, kWindowFontSize, Qt::AlignLeft | Qt::AlignTop);
    chkAll = new QCheckBox(QStringLiteral("(Un)Check All"), this);
    chkAll->setGeometry(336, -2, 97, 17);
    chkAll->setEnabled(false);
    hLineTMHM = LineShape::horizontal(this, 0, 432, 16);

    auto* compact = new CompactCheckStyle;
    compact->setParent(this);
    const auto captions = ValueLists::machineCaptions();
    const auto moves = ValueLists::machineMoves();
    for (int i = 0; i < kMachineCount; ++i) {
        auto* box = new QCheckBox(fromUtf8(captions[std::size_t(i)]), this);
        box->setGeometry(QRect(machinePosition(i), QSize(49, 17)));
        box->setToolTip(fromUtf8(moves[std::size_t(i)]));
        box->setStyle(compact);
        // Every box in the window font: TM01-TM08 in a smaller one read as another kind.
        box->setEnabled(false);
        machines[std::size_t(i)] = box;
    }

    // Between the six TM columns an upper and a lower segment; then a double-width line
    // between the TMs and the HMs.
    const int columnLines[5] = {56, 120, 184, 248, 312};
    for (int c = 0; c < 5; ++c) {
        vLineTMHM[std::size_t(2 * c)] = LineShape::vertical(this, columnLines[c], 24, 208);
        vLineTMHM[std::size_t(2 * c + 1)] = LineShape::vertical(this, columnLines[c], 224, 408);
    }
    vLineTMHM[10] = LineShape::vertical(this, 376, 24, 408, 2);
}

} // namespace morvane
