// The page "MAIN STATS" (picMain): nine frames of field controls, the separator lines and the
// information label. It only holds and lays out its controls; frmMain wires them.
#pragma once

#include "FormTree.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace morvane {

class LineShape;

class MainStatsPage : public QWidget, public PageEnabledState
{
public:
    explicit MainStatsPage(QWidget* parent);

    // Frames with the containers inside them.
    QGroupBox* frBaseStats;
    QGroupBox* frTypes;
    QGroupBox* frAB;
    QGroupBox* frItems;
    QGroupBox* frEXP;
    QGroupBox* frBreeding;
    QGroupBox* frOBV;
    QGroupBox* frGenRatio;
    QGroupBox* frEVs;
    QWidget* picBaseStats;
    QWidget* picTypes;
    QWidget* picAB;
    QWidget* picItems;
    QWidget* picEXP;
    QWidget* picBreeding;
    QWidget* picOBV;
    QWidget* picGenRatio;
    QWidget* picEVs;

    // Index = stored order: HP, Attack, Defense, Speed, Sp. Atk, Sp. Def.
    std::array<QLineEdit*, 6> txtBASE;
    std::array<QLabel*, 6> lblBASE;
    std::array<QComboBox*, 2> cboTYPE;
    std::array<QComboBox*, 2> cboAB;
    std::array<QComboBox*, 2> cboITEM;
    QLineEdit* txtBaseExp;
    QComboBox* cboExpMax;
    std::array<QLabel*, 2> lblExp;
    std::array<QComboBox*, 2> cboEGG;
    QLabel* lblHatch;
    QLineEdit* txtHatch;
    QLabel* lblHappy;
    QLineEdit* txtHappy;
    QLabel* lblColor;
    QComboBox* cboColor;
    QLabel* lblCR;
    QLineEdit* txtCR;
    QLabel* lvlSGRC;
    QLineEdit* txtSGRC;
    QScrollBar* hsGenRat;
    // 0: the no-gender notice, 1: female share, 2: male share.
    std::array<QLabel*, 3> lblGenRatio;
    std::array<QLineEdit*, 6> txtEVs;
    std::array<QLabel*, 6> lblEVs;
    std::array<LineShape*, 2> hLineMain;
    QLabel* lblInfo;

private:
    void buildLeftColumn();
    void buildMiddleColumn();
    void buildRightColumn();
    void buildBottomRow();
};

} // namespace morvane
