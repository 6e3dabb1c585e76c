/*
 * Shows one row for each companion kind and lets the user put another file in its place. The
 * dialog works on its own copy of the companions: a click runs chooseWithChooser, which asks for a
 * path, and choose then checks that file and either replaces the kind's state or leaves it and
 * writes the refusal into the row. Cancel undoes nothing in the copy, so the dialog's result tells
 * whether to use it. The game and the AskUser are held by pointer and must outlive the dialog.
 */
#include "CompanionFilesDialog.h"

#include "FormStyle.h"
#include "data/CompanionChoice.h"
#include "data/Games.h"
#include "data/HexFunctions.h"
#include "dialogs/AskUser.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane {

namespace {

// The & marks the letter that, through the label's buddy, works the row's Choose button. A value
// outside the enum gives an empty caption.
QString kindCaption(CompanionKind kind)
{
    switch (kind) {
    case CompanionKind::Evolutions:
        return QStringLiteral("&Evolutions:");
    case CompanionKind::LevelUpMoves:
        return QStringLiteral("&Level-up moves:");
    case CompanionKind::Text:
        return QStringLiteral("&Text:");
    }
    return {};
}

} // namespace

CompanionFilesDialog::CompanionFilesDialog(const Companions& companions, const Game& game,
                                           AskUser& ask, QString startFolder, QWidget* parent)
    : QDialog(parent), m_companions(companions), m_game(&game), m_ask(&ask),
      m_startFolder(std::move(startFolder))
{
    setWindowTitle(QStringLiteral("Open Companion Files"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("The game's files beside the species file. Choose a "
                                            "file for a kind to use it instead of the one found; "
                                            "each is checked by what it holds."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    int line = 0;
    for (const CompanionKind kind : kCompanionKinds) {
        // The kind's number is the row's index, here and in the other methods, so the kinds have
        // to stay within 0 to 2.
        Row& row = m_rows[static_cast<std::size_t>(kind)];
        row.choose = new QPushButton(QStringLiteral("Choose\u2026"), this);
        row.choose->setAccessibleName(
            QStringLiteral("Choose the %1 file").arg(fromUtf8(companionKindName(kind))));
        auto* caption = new QLabel(kindCaption(kind), this);
        caption->setBuddy(row.choose);
        row.state = new QLabel(this);
        row.state->setWordWrap(true);
        row.state->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row.state->setMinimumWidth(360);
        grid->addWidget(caption, line, 0, Qt::AlignTop);
        grid->addWidget(row.state, line, 1);
        grid->addWidget(row.choose, line, 2, Qt::AlignTop);
        connect(row.choose, &QPushButton::clicked, this, [this, kind] { chooseWithChooser(kind); });
        showState(kind);
        ++line;
    }
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Rebuilds the row's whole text from the state, so an earlier refusal goes unless a new one is
// passed in.
void CompanionFilesDialog::showState(CompanionKind kind, const QString& refusal)
{
    const CompanionState& state = m_companions.state(kind);
    QString text = state.file ? fromUtf8(state.file->where)
                   : state.unavailable.empty()
                       ? QStringLiteral("none found")
                       : QStringLiteral("none: %1").arg(fromUtf8(state.unavailable));
    if (!refusal.isEmpty())
        text += QStringLiteral("\nNot taken: %1").arg(refusal);
    m_rows[static_cast<std::size_t>(kind)].state->setText(text);
}

bool CompanionFilesDialog::choose(CompanionKind kind, const QString& path)
{
    QString refusal;
    try {
        Checked<CompanionFile> chosen = chooseCompanionFile(path.toStdString(), kind, *m_game);
        if (chosen) {
            // The empty second member clears the old reason for having no file. A refused file
            // does not get this far.
            m_companions.state(kind) = {std::move(chosen).take(), {}};
            m_changed = true;
            showState(kind);
            return true;
        }
        refusal = fromUtf8(chosen.reason());
    } catch (const FileAccessError& error) {
        // A file that cannot be read ends as a refusal, like one of the wrong kind.
        refusal = fromUtf8(error.reason());
    }
    showState(kind, QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), refusal));
    return false;
}

void CompanionFilesDialog::chooseWithChooser(CompanionKind kind)
{
    const QString path = m_ask->chooseOpenFile(
        this,
        FileRequest(QStringLiteral("Choose the %1 file").arg(fromUtf8(companionKindName(kind))),
                    m_startFolder, QStringLiteral("Archives (*.narc)|*.narc|All Files (*.*)|*.*")));
    if (path.isEmpty())
        return;
    // Set before the check, so the next chooser opens in this folder even when the file is
    // refused.
    m_startFolder = QFileInfo(path).absolutePath();
    if (!choose(kind, path)) {
        // choose has just written the refusal into the row, so the message repeats that text, the
        // file still in use included.
        m_ask->inform(this, QStringLiteral("Open Companion Files"),
                      m_rows[static_cast<std::size_t>(kind)].state->text(), AskUser::Icon::Warning);
    }
}

} // namespace morvane
