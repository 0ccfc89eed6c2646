/*
 * Asks whether to write one row per decryptor choice, then where to save, and returns false on
 * Cancel or when the platform has no file dialog. It then builds the whole CSV in memory from the
 * items that the filter and the stored race switches list, and returns what WriteFileInOneStep
 * returns.
 */
#include "ui/ExportProfits.h"

#include <QDir>
#include <QTextStream>

#include "catalogue/RecordFile.h"
#include "core/ProfitsCsv.h"
#include "core/Vexilon.h"
#include "platform/FileDialog.h"
#include "platform/Messages.h"
#include "settings/UserSettings.h"

namespace {
const QString kDecryptorQuestion = QStringLiteral(
    "Write one row per decryptor choice (none, then every decryptor of the item's race)?\n\n"
    "No writes one row per Tech 2 product with the default decryptor.");
}  // namespace

bool ExportProfits(Vexilon& core, const ItemFilter& filter, const Platform& platform) {
    Messages& messages = *platform.messages;
    // No is the default button and gives one row per product with the default decryptor; Yes sets
    // Decryptors below.
    const MessageButton rows = messages.question(
        kDecryptorQuestion, {MessageButton::Yes, MessageButton::No, MessageButton::Cancel},
        MessageButton::No);
    if (rows == MessageButton::Cancel) return false;
    if (!platform.fileDialog) return false;
    const std::optional<QString> path = platform.fileDialog->saveFileName(
        QStringLiteral("Export profits"), QDir::home().filePath(QStringLiteral("profits.csv")),
        QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (!path) return false;

    QString csv;
    {
        // The stream lives in its own block so that it is destroyed, and its buffer flushed into
        // csv, before csv is encoded to UTF-8 below.
        QTextStream out(&csv);
        ProfitsCsvOptions options;
        options.Decryptors = rows == MessageButton::Yes;
        WriteProfitsCsv(core, ListedTech1Items(core, filter, core.Settings().Settings->RaceFilter),
                        options, out);
    }
    return WriteFileInOneStep(*path, csv.toUtf8(), messages);
}
