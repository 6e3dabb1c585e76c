// The page "LEVEL-UP MOVES" (picLVL): the species' level-up list as the game reads it, one row
// per entry (its level and its move), the count against the games' limit of 20, and the
// controls that change it: a level, a move chosen by name (typing filters the game's list),
// "Add" (the new entry goes in at its place by level, after the entries of its own level),
// "Remove" (also the Delete key on the list) and "Set Level" for the selected entry. Nothing
// already in the list is ever reordered. A list read flawed (no end marker, a level or a move
// the games cannot use) is shown as it was read, its entries flagged; only the user's own
// change writes it again. The page edits a copy of the shown list and tells its owner each
// change; frmMain wires it to the open file.
#pragma once

#include "FormTree.h"
#include "data/LevelUpMoves.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace morvane {

class LevelUpPage : public QWidget, public PageEnabledState
{
public:
    explicit LevelUpPage(QWidget* parent);

    QLabel* lblCaption;
    QLabel* lblCount; // "14 of 20"
    QTreeWidget* lstMoves;
    QLabel* lblLevel;
    QSpinBox* spnLevel;
    QLabel* lblMove;
    QComboBox* cboMove; // editable: typing filters the names
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QPushButton* cmdSetLevel;
    QLabel* lblWarnings;

    // The game's move names (index = move number) the move list offers and the rows show.
    // Keeps a view of `moves`: it must outlive the page's use of it, or the next setMoves.
    void setMoves(std::span<const std::string_view> moves);
    // Shows the level-up list of species record `record`; the page keeps a copy. The same
    // record shown again keeps the selected row (the owner shows the list after each edit).
    void showList(const LevelUpList& list, int record);
    // Nothing to show, and why ("No level-up moves to show. …"): every control empty and
    // disabled.
    void showNothing(const QString& why);

    // Read only, the list is shown but cannot be changed.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The list as the page shows it now; nothing while it shows no list.
    const std::optional<LevelUpList>& shownList() const { return m_list; }
    int shownRecord() const { return m_record; }
    // The selected entry (0-based), or -1.
    int selectedEntry() const;
    void selectEntry(int entry);

    // The user's commands, as the buttons and keys give them.
    void addEntry();      // the level and move of the controls, at their place by level
    void removeEntry();   // the selected entry
    void setEntryLevel(); // the selected entry takes the level of the control, in its place

    // Told the entries the user's change made, never for what showList fills in. The owner
    // takes them into the file's records and shows the list again.
    std::function<void(const std::vector<LevelUpEntry>& edited)> onEdited;
    // Told why a command was refused (a 21st move, a move name the game does not have); the
    // owner shows it. Without one the page shows it in its warning line.
    std::function<void(const QString& reason)> onRefused;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillMoves();
    void refuse(const QString& reason);
    void showWarnings(const QStringList& lines);
    void change(std::vector<LevelUpEntry> edited, int select);
    void updateControls();
    void setControlsEnabled(bool enabled);
    void selectionChanged();

    std::span<const std::string_view> m_moves;
    std::optional<LevelUpList> m_list;
    int m_record = -1;
    int m_selectAfterEdit = -1; // the row to select when the edited list comes back
    bool m_readOnly = false;
};

// The text a refused 21st move gives, as the page and its tool tip say it.
QString levelUpLimitReason();

} // namespace morvane
