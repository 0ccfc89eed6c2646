#pragma once
// Seam for the dialogs that ask where to save a file and which file to open.

#include <QString>
#include <optional>

class FileDialog {
public:
    virtual ~FileDialog() = default;
    // The path the user chose to save to, or nothing when the user cancelled. `filter`
    // names the kinds of file offered, as "CSV files (*.csv);;All files (*)".
    virtual std::optional<QString> saveFileName(const QString& caption,
                                                const QString& suggestedPath,
                                                const QString& filter) = 0;
    // The existing file the user chose, or nothing when the user cancelled.
    virtual std::optional<QString> openFileName(const QString& caption, const QString& folder,
                                                const QString& filter) = 0;
};
