#pragma once
// Seam for the dialog that asks where to save a file.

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
};
