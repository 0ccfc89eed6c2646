#pragma once
// The progress window of a price import: the phases of the running import; Abort ends it.

#include <QDialog>
#include <functional>
#include <memory>

class PriceImport;

namespace Ui {
class ImportProgressDialog;
}

class ImportProgressDialog : public QDialog {
    Q_OBJECT
public:
    ImportProgressDialog(PriceImport& import, int total, const QString& phase, QWidget* parent);
    ~ImportProgressDialog() override;
    // Called at every phase start and step, for tests that watch the phases.
    std::function<void(ImportProgressDialog&)> OnStep;

private slots:
    void StartPhase(const QString& text, int total);
    void Advance();
    void abortImport();

private:
    std::unique_ptr<Ui::ImportProgressDialog> ui;
    PriceImport& import_;
};
