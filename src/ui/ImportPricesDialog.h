#pragma once
// The market price import dialog: regions, price kind, Import; its progress shows in
// ImportProgressDialog. The import itself runs in PriceImport, a job; this window feeds it the
// chosen regions and kind and shows its phases and its summary or failure.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "catalogue/CatalogueItem.h"
#include "maintenance/PriceImport.h"
#include "platform/Platform.h"
#include "ui/ImportProgressDialog.h"

class QCheckBox;
class QRadioButton;
class Vexilon;

namespace Ui {
class ImportPricesDialog;
}

// Opened without a nested event loop (open(), modal to its owner): the import runs while
// the dialog waits, Cancel or closing the dialog aborts it, and finished() tells the owner
// the result: Rejected when nothing was imported (cancelled, aborted), Accepted otherwise.
class ImportPricesDialog : public QDialog {
    Q_OBJECT
public:
    // The selection is priced in its order; the items must outlive the dialog.
    ImportPricesDialog(Vexilon& core, const Platform& platform, CatalogueItemList selection,
                       QWidget* parent = nullptr);
    ~ImportPricesDialog() override;
    // Any close aborts an import under way first and keeps the chosen kind.
    void done(int result) override;
    bool IsImporting() const { return import_.IsRunning(); }

    // Set before Import is pressed to watch the run (tests).
    std::function<void(ImportProgressDialog&)> OnProgressStep;
    // Limits of the request (tests shorten the time limit).
    void SetLimits(qint64 maxBytes, int timeoutMs) { import_.SetLimits(maxBytes, timeoutMs); }

private slots:
    void importPrices();
    void ImportFinished();

private:
    void SelectRegions(const std::function<bool(int faction)>& pick);
    int CheckedKind() const;

    std::unique_ptr<Ui::ImportPricesDialog> ui;
    Vexilon& core_;
    Platform platform_;
    CatalogueItemList selection_;
    PriceImport import_;
    QPointer<ImportProgressDialog> progress_;
    bool closing_ = false;
    std::vector<QCheckBox*> regionBoxes_;
    std::vector<QRadioButton*> kinds_;
};

// Opens the price import for the selection, modal to `owner`, unless one is open there
// already; `imported` runs when it closes after an import that may have changed prices.
// In a folder of today's game the window is HubPricesDialog.
QDialog* OpenImportPrices(Vexilon& core, const Platform& platform,
                          const CatalogueItemList& selection, QWidget* owner,
                          const std::function<void()>& imported);
// Closes the owner's import dialog, aborting its import: the owner calls it before it
// closes itself.
void CloseImportPrices(QWidget* owner);
