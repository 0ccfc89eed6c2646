#pragma once
// The progress window of a price import or of an import of today's static data (from a
// file, or the newest build from the export's site): the phases of the running import;
// Abort ends it.

#include <QDialog>
#include <functional>
#include <memory>

class HubPriceImport;
class PriceImport;
class SdeImport;
class SdeLatestImport;

namespace Ui {
class ImportProgressDialog;
}

class ImportProgressDialog : public QDialog {
    Q_OBJECT
public:
    ImportProgressDialog(PriceImport& import, int total, const QString& phase, QWidget* parent);
    // Today's price import: the items that have their answer, out of `total`.
    ImportProgressDialog(HubPriceImport& import, int total, QWidget* parent);
    // `source`: the zip or folder being read, for the window's text.
    ImportProgressDialog(SdeImport& import, const QString& source, QWidget* parent);
    // The download of the newest build, then its import.
    ImportProgressDialog(SdeLatestImport& import, QWidget* parent);
    ~ImportProgressDialog() override;
    // Called at every phase start and step, for tests that watch the phases.
    std::function<void(ImportProgressDialog&)> OnStep;

private slots:
    void StartPhase(const QString& text, int total);
    void Advance();
    void Show(int done, int total);
    void abortImport();

private:
    std::unique_ptr<Ui::ImportProgressDialog> ui;
    std::function<void()> abort_;
};
