// The page "EVOLUTIONS" (picEVO): the species' seven evolution entries as rows (the method,
// the parameter in the control its kind needs, the species it evolves into, and buttons to
// move or clear the entry), an "Add" button and the note on how the games read the entries;
// below, read only, what the species evolves from and its family as a tree whose names show
// their species when clicked. The page edits a copy of the shown record and tells its owner
// each change; frmMain wires it to the open file.
#pragma once

#include "FormTree.h"
#include "data/EvolutionNames.h"
#include "data/EvolutionRecord.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <span>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace morvane {

class EvolutionPage : public QWidget, public PageEnabledState
{
public:
    explicit EvolutionPage(QWidget* parent);

    // One entry's controls. The parameter is one stacked control per kind of parameter; a
    // value the kind's control cannot show (a level of 0 in a hack's file, a method the games
    // do not know) shows in the number box, so that it is kept as read.
    struct Row
    {
        QLabel* number;
        QComboBox* method;
        QStackedWidget* parameter;
        QLabel* noParameter;
        QSpinBox* level;
        QComboBox* item;
        QComboBox* move;
        QComboBox* species;
        QSpinBox* beauty;
        QSpinBox* rawNumber;
        QComboBox* target;
        QToolButton* up;
        QToolButton* down;
        QToolButton* remove;
    };
    std::array<Row, kEvolutionEntries> rows;
    QLabel* lblMethod;
    QLabel* lblParameter;
    QLabel* lblTarget;
    QPushButton* cmdAdd;
    QLabel* lblNote;
    QLabel* lblWarnings;
    QLabel* lblFromCaption;
    QLabel* lblFrom;
    QLabel* lblFamilyCaption;
    QTreeWidget* treeFamily;

    // The lists of the game's names (items, moves, species) the controls offer. Keeps a view
    // of `names`: it must outlive the page's use of it, or the next setNames.
    void setNames(const EvolutionNames& names);
    // Shows record `record` of the evolution archive `records` (index = species record): its
    // entries, what it evolves from, its warnings and its family. The page keeps a copy.
    void showRecord(std::span<const EvolutionRecord> records, int record);
    // Nothing to show, and why ("This file has no evolution data."): every control empty
    // and disabled.
    void showNothing(const QString& why);

    // Read only, the entries are shown but cannot be changed (the family tree still shows
    // its species when clicked).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The entries as the page shows them now; nothing while it shows no record.
    std::optional<EvolutionRecord> shownRecord() const;
    int shownSpecies() const { return m_species; }

    // Told the record the user's change made (one control changed, an entry added, cleared or
    // moved), never for what showRecord fills in. The owner takes it into the file's records
    // and shows them again.
    std::function<void(const EvolutionRecord& edited)> onEdited;
    // Told the species record of a family name clicked.
    std::function<void(int record)> onSpeciesChosen;

    // The top-left corner of entry row `row`'s first control on the page.
    static QPoint rowPosition(int row);

private:
    void buildRow(int row);
    void fillRow(int row);
    // Every row from the shown record, telling no one.
    void fillRows();
    void fillLists();
    void change(const EvolutionRecord& edited);
    void methodChosen(int row, int method);
    // The species shown as a target, where a target can name it (species 1 otherwise): what a
    // new entry evolves into until the user chooses.
    std::uint16_t ownTarget() const;
    void parameterChosen(int row, int value);
    void targetChosen(int row, int target);
    void moveEntry(int row, int by);
    void addEntry();
    void showFamily(std::span<const EvolutionRecord> records);
    void updateButtons();
    void setCaptionsEnabled(bool enabled);

    const EvolutionNames* m_names = nullptr;
    std::optional<EvolutionRecord> m_record;
    int m_species = 0;
    bool m_filling = false;
    bool m_readOnly = false;
};

} // namespace morvane
