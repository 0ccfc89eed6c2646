#pragma once
// The full game catalogue imported once into a temporary program folder, for the
// benchmarks that measure work on it and not the import. The dump is looked for in
// ../shared/data/gamedump beside the checkout, or in $VEXILON_SHARED_DATA/gamedump.

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "platform/Messages.h"
#include "platform/Platform.h"

inline QString GameDumpFolder() {
    const QString shared = qEnvironmentVariable("VEXILON_SHARED_DATA");
    return (shared.isEmpty() ? QStringLiteral(VEXILON_SHARED_DATA_DIR) : shared) +
           QStringLiteral("/gamedump");
}

struct ImportedCatalogue {
    SilentMessages messages{MessageButton::No};  // the import asks whether to reload user data
    Platform platform;
    QTemporaryDir folder;
    QString error;  // why there is no catalogue; empty when the import went through

    ImportedCatalogue() {
        const QString dump = GameDumpFolder();
        if (!QFileInfo::exists(dump + QStringLiteral("/dbo_invTypes.sql"))) {
            error = QStringLiteral("no game dump in ") + dump;
            return;
        }
        platform.messages = &messages;
        QDir(folder.path()).mkpath(QStringLiteral("res"));
        QDir(folder.path()).mkpath(QStringLiteral("user"));
        MaintenanceMode = true;
        Vexilon importer(platform, folder.path());
        const bool imported = ImportDumpChain(importer, messages, DumpSource(dump));
        MaintenanceMode = false;
        if (!imported) error = QStringLiteral("the import of the game dump failed");
    }
};
