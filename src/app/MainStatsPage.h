// The page "MAIN STATS" (picMain): nine frames of field controls, the separator lines and the
// information label. It holds and lays out its controls and names the editor control each
// field shows; frmMain wires them.
#pragma once

#include "FormTree.h"
#include "editor/EditorState.h"

#include <QWidget>
#include <array>
#include <map>
#include <span>
#include <string_view>
#include <vector>

class QComboBox;
class QStringListModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace morvane {

class LineShape;

// A field control of the page with the editor control it shows.
struct TextBinding
{
    QLineEdit* widget;
    TextBoxId id;
};
struct ListBinding
{
    QComboBox* widget;
    ListBoxId id;
};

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

    // Every numeric box and every list, in the order they were made.
    std::vector<TextBinding> textBoxes;
    std::vector<ListBinding> lists;

    // Gives every list of this kind these entries (another game's held items, say). The lists
    // of one kind share their entries: the two held-item lists hold one list of items.
    void setListTexts(ListKind kind, std::span<const std::string_view> texts);

private:
    // A box that takes as many digits as the editor's rules for `id` allow, and a list with
    // the entries of `id`'s kind; both recorded with their id.
    QLineEdit* addNumberBox(QWidget* container, QRect rect, TextBoxId id,
                            const QString& toolTip = {});
    QComboBox* addList(QWidget* container, QRect rect, ListBoxId id, const QString& toolTip = {});
    void buildLeftColumn();
    void buildMiddleColumn();
    void buildRightColumn();
    void buildBottomRow();
    void nameControls();
    QStringListModel* listModel(ListKind kind);

    std::map<ListKind, QStringListModel*> m_listModels;
};

} // namespace morvane
