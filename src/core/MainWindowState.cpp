/*
 * Reads and writes the one DecryptorComparison line of the window state file. LoadWindowState
 * reads at most kMaxSize bytes, splits them into lines, and for each "key=value" line trims both
 * sides and sets the flag only when the key matches and the value is "shown" or "folded".
 * SaveWindowState writes that single line through WriteDataFile.
 */
#include "core/MainWindowState.h"

#include <QFile>

#include "catalogue/DataFiles.h"
#include "catalogue/RecordFile.h"

namespace {
const QByteArray kComparisonKey = "DecryptorComparison";
const QByteArray kShown = "shown";
const QByteArray kFolded = "folded";
// The file is a handful of short lines; anything much larger is not ours.
constexpr qint64 kMaxSize = 4096;
}  // namespace

MainWindowState LoadWindowState(const QString& root) {
    MainWindowState state;
    QFile file(DataFilePath(root, DataFiles::WindowState));
    if (!file.open(QIODevice::ReadOnly)) return state;
    // Bytes past the first 4096 are never looked at, so a line cut at that point is read only up
    // to the cut.
    for (const QByteArray& line : file.read(kMaxSize).split('\n')) {
        const int equals = static_cast<int>(line.indexOf('='));
        if (equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // A later valid line overrides an earlier one, and any other value leaves the default
        // false in place.
        if (key == kComparisonKey && (value == kShown || value == kFolded))
            state.DecryptorComparison = value == kShown;
    }
    return state;
}

bool SaveWindowState(const QString& root, const MainWindowState& state, Messages& messages) {
    const QByteArray content =
        kComparisonKey + '=' + (state.DecryptorComparison ? kShown : kFolded) + '\n';
    return WriteDataFile(root, DataFiles::WindowState, content, messages);
}
