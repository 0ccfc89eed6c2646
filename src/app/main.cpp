#include <QApplication>
#include <QMainWindow>

#include "core/GlobalRecordsAndEnums.h"
#include "core/Vexilon.h"
#include "ui/QtPlatform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitGlobals(QCoreApplication::arguments().mid(1));
    QApplication::setApplicationName(QStringLiteral("Vexilon"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vexilon"));

    QtPlatform platform;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vexilon"));
    platform.messages().setParent(&window);
    TVexilon core(platform.platform());
    window.resize(813, 671);
    window.show();
    const int result = app.exec();
    core.Save();
    return result;
}
