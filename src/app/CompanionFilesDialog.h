// File > Open Companion Files…: the files beside the species file (its evolutions, its level-up
// moves, the game's text), each with the file found for it or the reason there is none, and a
// button to choose one. A chosen file is taken only when it holds that kind for the open file's
// game (checked by its content and member count); otherwise the row says why, and the file
// found before stays.
#pragma once

#include "data/CompanionFiles.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace morvane {

class AskUser;
struct Game;

class CompanionFilesDialog : public QDialog
{
public:
    // `companions` are the open file's; `startFolder` is where the choosers start.
    CompanionFilesDialog(const Companions& companions, const Game& game, AskUser& ask,
                         QString startFolder, QWidget* parent = nullptr);

    // The companions with the user's choices taken.
    const Companions& companions() const { return m_companions; }
    // Whether any kind was given another file.
    bool changed() const { return m_changed; }

    // Takes `path` as the file of this kind, as the row's button does after its chooser:
    // false, with the reason in the row, when it is not one.
    bool choose(CompanionKind kind, const QString& path);

    QPushButton* chooseButton(CompanionKind kind) const
    {
        return m_rows[static_cast<std::size_t>(kind)].choose;
    }
    QLabel* stateLabel(CompanionKind kind) const
    {
        return m_rows[static_cast<std::size_t>(kind)].state;
    }

private:
    struct Row
    {
        QLabel* state = nullptr;
        QPushButton* choose = nullptr;
    };

    void showState(CompanionKind kind, const QString& refusal = {});
    void chooseWithChooser(CompanionKind kind);

    Companions m_companions;
    const Game* m_game;
    AskUser* m_ask;
    QString m_startFolder;
    std::array<Row, 3> m_rows;
    bool m_changed = false;
};

} // namespace morvane
