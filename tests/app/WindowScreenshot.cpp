// Test-only helper: renders the main window on the offscreen platform into a PNG, optionally
// with a data file opened and a species chosen, to look at the layout.
//   window_screenshot OUT.png [personal.narc [species position [page [table [FILTER [TAB]]]]]]
// With "table", the species table is shown (its filter box holding FILTER, its tab number TAB
// shown) and rendered instead, placed on the screen as the program places it. With "companions",
// the Open Companion Files dialog is rendered, FILTER naming an evolution file to choose in it. A
// data file that does not exist is made first, with one filled-in record for position 0. Message
// boxes are printed instead of shown, and answered Yes.
#include "RecordingAskUser.h"
#include "app/AppVersion.h"
#include "app/CompanionFilesDialog.h"
#include "app/frmMain.h"
#include "app/frmSpeciesTable.h"
#include "data/ArchiveLayout.h"
#include "data/SpeciesTable.h"
#include "tabstrip/xpBrennTab.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

void writeDemoArchive(const QString& path)
{
    std::array<morvane::RecordBytes, morvane::kDiamondPearlMembers> records{};
    records[std::size_t(morvane::speciesTable()[0].recordNumber)] = {
        45,   49,   49,   45, 65, 65,   12,   3, 45,   64,   0x00, 0x01, 0,   0,
        0,    0,    31,   20, 70, 3,    1,    7, 65,   0,    0,    3,    0,   0,
        0x25, 0x81, 0x13, 0,  0,  0x40, 0x2A, 0, 0x10, 0x08, 0,    0x01, 0x05};
    const auto bytes = morvane::buildArchive(records);
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true); // opening the demo file leaves no recent entry
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(morvane::versionText());
    const QStringList args = QApplication::arguments();
    if (args.size() < 2)
        return 2;

    morvane::frmMain::Services services;
    auto ask = morvane::test::agreeingUser();
    morvane::test::AskLog& log = ask->log();
    log.whileShown = [&log] {
        const auto& said = log.entries.back();
        std::fprintf(stderr, "[%s] %s\n", qPrintable(said.title), qPrintable(said.text));
    };
    const QString narc = args.value(2);
    if (!narc.isEmpty() && !QFileInfo::exists(narc))
        writeDemoArchive(narc);
    log.answerFile = [narc](const morvane::FileRequest&, bool) { return narc; };
    services.ask = std::move(ask);
    morvane::frmMain window(std::move(services));
    window.show();
    if (!narc.isEmpty()) {
        window.mnuOpen->trigger();
        const int position = args.size() > 3 ? args[3].toInt() : 0;
        window.lstPKMN->setCurrentRow(position);
        window.lstPKMN->scrollToItem(window.lstPKMN->currentItem());
    }
    if (args.size() > 4)
        window.xpTabs->setSelectedTab(args[4].toInt()); // as a click on that tab would
    QApplication::processEvents();
    if (args.value(5) == QLatin1String("table")) {
        window.mnuSpeciesTable->trigger();
        morvane::frmSpeciesTable* table = window.speciesTableWindow();
        if (table == nullptr)
            return EXIT_FAILURE;
        table->txtFilter->setText(args.value(6));
        if (args.size() > 7)
            table->tabs->setCurrentIndex(args[7].toInt());
        QApplication::processEvents();
        return table->grab().save(args[1], nullptr, 0) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (args.value(5) == QLatin1String("companions")) {
        const morvane::Game* const game = window.editor().source().listsGame();
        if (game == nullptr)
            return EXIT_FAILURE;
        morvane::test::AskLog dialogLog;
        morvane::test::RecordingAskUser dialogAsk(dialogLog);
        morvane::CompanionFilesDialog dialog(window.editor().source().companions, *game, dialogAsk,
                                             QFileInfo(narc).absolutePath(), &window);
        if (!args.value(6).isEmpty())
            dialog.choose(morvane::CompanionKind::Evolutions, args.value(6));
        dialog.show();
        QApplication::processEvents();
        return dialog.grab().save(args[1], nullptr, 0) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    // Quality 0 is the strongest PNG compression: the picture goes into the documentation.
    return window.grab().save(args[1], nullptr, 0) ? EXIT_SUCCESS : EXIT_FAILURE;
}
