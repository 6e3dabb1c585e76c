// The page "LEARNABLE TMs/HMs" (picTMHM): the hint, "(Un)Check All" and the 100 machine
// check boxes on their grid, with the separator lines. frmMain wires them.
#pragma once

#include "FieldTable.h"
#include "FormTree.h"

#include <QWidget>
#include <array>
#include <span>

class QCheckBox;
class QLabel;

namespace morvane {

class LineShape;

class TmHmPage : public QWidget, public PageEnabledState
{
public:
    static constexpr int kMachineCount = morvane::kMachineCount; // TM01-TM92, then HM01-HM08

    explicit TmHmPage(QWidget* parent);

    QLabel* lblTMHMInfo;
    QCheckBox* chkAll;
    LineShape* hLineTMHM;
    std::array<LineShape*, 11> vLineTMHM;

    // Every machine box in flag order: index 0 is TM01, 91 TM92, 92 HM01, 99 HM08.
    std::array<QCheckBox*, kMachineCount> machines;

    // The boxes as the arrays the record's bytes fill, e.g. chkTM916()[0] is TM09.
    std::span<QCheckBox* const> chkTM18() const { return group(0, 8); }
    std::span<QCheckBox* const> chkTM916() const { return group(8, 8); }
    std::span<QCheckBox* const> chkTM1724() const { return group(16, 8); }
    std::span<QCheckBox* const> chkTM2532() const { return group(24, 8); }
    std::span<QCheckBox* const> chkTM3340() const { return group(32, 8); }
    std::span<QCheckBox* const> chkTM4148() const { return group(40, 8); }
    std::span<QCheckBox* const> chkTM4956() const { return group(48, 8); }
    std::span<QCheckBox* const> chkTM5764() const { return group(56, 8); }
    std::span<QCheckBox* const> chkTM6572() const { return group(64, 8); }
    std::span<QCheckBox* const> chkTM7380() const { return group(72, 8); }
    std::span<QCheckBox* const> chkTM8188() const { return group(80, 8); }
    std::span<QCheckBox* const> chkTM8992() const { return group(88, 4); }
    std::span<QCheckBox* const> chkHM0104() const { return group(92, 4); }
    std::span<QCheckBox* const> chkHM0508() const { return group(96, 4); }

    // Top-left corner of machine box `index` (flag order) on the page.
    static QPoint machinePosition(int index);

private:
    std::span<QCheckBox* const> group(int first, int count) const
    {
        return std::span<QCheckBox* const>(machines).subspan(first, count);
    }
};

} // namespace morvane
