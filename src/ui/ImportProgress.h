#pragma once
// The progress window of a price import: the phases of the running import; Abort ends it.

#include <QDialog>
#include <functional>
#include <memory>

class TPriceImport;

namespace Ui {
class TfrmImportProgress;
}

class TfrmImportProgress : public QDialog {
    Q_OBJECT
public:
    TfrmImportProgress(TPriceImport& import, int total, const QString& phase, QWidget* parent);
    ~TfrmImportProgress() override;
    // Called at every phase start and step, for tests that watch the phases.
    std::function<void(TfrmImportProgress&)> OnStep;

private slots:
    void StartPhase(const QString& text, int total);
    void Advance();
    void btnAbortClick();

private:
    std::unique_ptr<Ui::TfrmImportProgress> ui;
    TPriceImport& import_;
};
