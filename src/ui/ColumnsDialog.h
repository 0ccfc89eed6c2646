#pragma once
// The column chooser: which of the eleven columns the main list shows, and in which
// order. Edits MainColumns and MainSortColumn of the settings on OK only.

#include <QDialog>
#include <memory>
#include <vector>

#include "core/Columns.h"
#include "platform/Platform.h"

class ColumnEntriesModel;
class GeneralSettings;
class QKeyEvent;
class UserSettings;

namespace Ui {
class ColumnsDialog;
}

class ColumnsDialog : public QDialog {
    Q_OBJECT
public:
    ColumnsDialog(UserSettings& settings, const Platform& platform, QWidget* parent = nullptr);
    ~ColumnsDialog() override;

    // The tick list as it stands: code and tick of each entry, top to bottom.
    std::vector<ColumnEntry> Entries() const;

    void resetColumns();
    void moveUp();
    void moveDown();
    // Stores the list in the settings and closes with result OK.
    void storeColumns();
    void showHelp();

protected:
    // OK is also the cancel button: Escape stores the choice like OK. Only the title
    // bar's close box leaves the settings untouched.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowEntries(const std::vector<ColumnEntry>& entries);
    void MoveSelected(int step);

    std::unique_ptr<Ui::ColumnsDialog> ui;
    GeneralSettings& settings_;
    Platform platform_;
    ColumnEntriesModel* entries_;  // a child
};
