// morvane-tabs-designer [LAYOUT]: designs the tabs of a tab strip and stores them in a layout
// file, such as the main window's own (src/tabstrip/layouts/frmMain.xpTabs).
#include "DesignerWindow.h"
#include "TabStripPropertySheet.h"
#include "dialogs/DialogAskUser.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("morvane-tabs-designer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Designs a tab strip: its tabs, font and colours, kept in a layout file."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("layout"),
        QStringLiteral("The layout file to open; without one a new strip is designed."),
        QStringLiteral("[LAYOUT]"));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() > 1) {
        parser.showHelp(2);
    }

    // Lives as long as the program: one picture dialog starts where the last one was left.
    morvane::DialogAskUser ask;
    morvane::DesignerWindow window(ask);
    window.show();
    if (!arguments.isEmpty()) {
        window.openLayout(arguments.front()); // a file that cannot be read is reported
    }
    window.showProperties();
    return QApplication::exec();
}
