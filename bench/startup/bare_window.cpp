// The bare Qt program the desktop program's start is compared with: a main window with
// an empty table, ended like Vexilon by --exit-after-first-paint.
#include <QApplication>
#include <QMainWindow>
#include <QTableWidget>

#include "ui/FirstPaintExit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setCentralWidget(new QTableWidget(&window));
    window.resize(813, 671);
    FirstPaintExit::InstallIfAsked(&window, QCoreApplication::arguments());
    window.show();
    return app.exec();
}
