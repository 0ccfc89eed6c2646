#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QTimer>
#include <QTreeView>
#include <csignal>
#include <memory>

#include "catalogue/Vocabulary.h"
#include "core/StartFolder.h"
#include "platform/UnixSignals.h"
#include "ui/FirstPaintExit.h"
#include "ui/MainWindow.h"
#include "ui/QtPlatform.h"

namespace {
// `--screenshot FILE [--select NAME]`: once the window is up, select the row NAME (the
// first row without it), save a picture of the window to FILE and close as usual.
void TakeScreenshotWhenShown(MainWindow* window, const QStringList& arguments) {
    const int at = static_cast<int>(arguments.indexOf(QStringLiteral("--screenshot")));
    if (at < 0 || at + 1 >= arguments.size()) return;
    const QString file = arguments[at + 1];
    const int selectAt = static_cast<int>(arguments.indexOf(QStringLiteral("--select")));
    const QString name = selectAt >= 0 ? arguments.value(selectAt + 1) : QString();
    QTimer::singleShot(0, window, [window, file, name] {
        auto* list = window->findChild<QTreeView*>(QStringLiteral("ListView"));
        const QAbstractItemModel& rows = *list->model();
        QModelIndex row = rows.index(0, 0);
        for (int r = 0; r < rows.rowCount() && !name.isEmpty(); ++r)
            if (rows.index(r, 0).data().toString() == name) row = rows.index(r, 0);
        if (row.isValid()) {
            list->setCurrentIndex(row);
            list->scrollTo(row);
        }
        // The panel's layout follows the new figures first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!window->grab().save(file))
            qWarning("could not write the screenshot to %s", qPrintable(file));
        window->close();
    });
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // From here on a termination signal waits on the event loop instead of ending the
    // process: the program then shuts down as when its window is closed.
    UnixSignalWatcher termination({SIGTERM, SIGINT, SIGHUP});

    QStringList arguments = QCoreApplication::arguments().mid(1);
    InitGlobals(arguments);
    QApplication::setApplicationName(QStringLiteral("Vexilon"));

    QtPlatform platform;
    // Told to end while a box waits for OK (a file missing at start, say), the program
    // closes the boxes first; then it saves and exits as from the main window.
    QObject::connect(&termination, &UnixSignalWatcher::signalled, &app,
                     [&platform] { platform.messages().EndRun(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&platform](QSessionManager&) { platform.messages().EndRun(); });
    // The program folder becomes the working folder: res/, user/ and help/ are read there.
    if (!OpenProgramFolder(&arguments, platform.platform())) return 2;
    app.setProperty(kHelpFileProperty, QDir(HelpFolder()).filePath(QStringLiteral("Index.html")));
    // The window creates the core, which loads every data file.
    auto window = std::make_unique<MainWindow>(platform.platform());
    MainWindow* main = window.get();
    platform.messages().setParent(main);
    platform.prompt().setParent(main);

    const auto shutDown = [main] {
        main->close();
        QCoreApplication::quit();
    };
    QObject::connect(&termination, &UnixSignalWatcher::signalled, main, shutDown);
    QObject::connect(main, &MainWindow::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // The desktop session may end the process after asking it to save: save now.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, main,
                     [main](QSessionManager&) { main->SaveUserFiles(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, main, [main] {
        if (main->isVisible()) main->close();
    });
    // A signal that came while the data was loading.
    if (termination.Received() != 0)
        QMetaObject::invokeMethod(main, shutDown, Qt::QueuedConnection);

    FirstPaintExit::InstallIfAsked(main, arguments);
    main->show();
    TakeScreenshotWhenShown(main, arguments);
    const int result = app.exec();
    // Destroying the window closes what is open and saves the user files.
    window.reset();
    return result;
}
