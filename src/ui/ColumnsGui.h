#pragma once
// The column chooser: which of the eleven columns the main list shows, and in which
// order. Edits MainColumns and MainSortColumn of the settings on OK only.

#include <QDialog>
#include <memory>
#include <vector>

#include "core/Columns.h"
#include "platform/Platform.h"

class ColumnEntriesModel;
class QKeyEvent;
class TSettings;
class TUserSettings;

namespace Ui {
class TfrmColumns;
}

class TfrmColumns : public QDialog {
    Q_OBJECT
public:
    TfrmColumns(TUserSettings& settings, const Platform& platform, QWidget* parent = nullptr);
    ~TfrmColumns() override;

    // The tick list as it stands: code and tick of each entry, top to bottom.
    std::vector<TColumnEntry> Entries() const;

    void lblResetClick();
    void btnUpClick();
    void btnDownClick();
    // Stores the list in the settings and closes with result OK.
    void btnOKClick();
    void btnHelpClick();

protected:
    // OK is also the cancel button: Escape stores the choice like OK. Only the title
    // bar's close box leaves the settings untouched.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowEntries(const std::vector<TColumnEntry>& entries);
    void MoveSelected(int step);

    std::unique_ptr<Ui::TfrmColumns> ui;
    TSettings& settings_;
    Platform platform_;
    ColumnEntriesModel* entries_;  // a child
};
