#pragma once
// What the main window remembers of its parts between runs beyond its place and size:
// whether the decryptor comparison is shown. Kept in user/Window.txt, one "Key=value"
// line each, so that the settings file keeps its layout.

#include <QString>

class Messages;

struct MainWindowState {
    bool DecryptorComparison = false;
};

// The stored state; the defaults for a missing file, a line it does not know or a value
// it cannot read.
MainWindowState LoadWindowState(const QString& root);
// Writes the file in one step; a failure is reported through `messages`.
bool SaveWindowState(const QString& root, const MainWindowState& state, Messages& messages);
