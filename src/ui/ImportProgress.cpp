/*
 * Builds the price import's progress window from a designer form. The Abort button calls the job's
 * Abort. The job's phaseStarted signal resets the bar and the "out of N" label, and each advanced
 * signal adds one step. The OnStep hook runs after every update.
 */
#include "ui/ImportProgress.h"

#include "maintenance/PriceImport.h"
#include "ui_ImportProgress.h"

TfrmImportProgress::TfrmImportProgress(TPriceImport& import, int total, const QString& phase,
                                       QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmImportProgress>()), import_(import) {
    ui->setupUi(this);
    connect(ui->btnAbort, &QPushButton::clicked, this, &TfrmImportProgress::btnAbortClick);
    StartPhase(phase, total);
    connect(&import_, &TPriceImport::phaseStarted, this, &TfrmImportProgress::StartPhase);
    connect(&import_, &TPriceImport::advanced, this, &TfrmImportProgress::Advance);
}

TfrmImportProgress::~TfrmImportProgress() = default;

void TfrmImportProgress::StartPhase(const QString& text, int total) {
    // Raising the maximum to 1 keeps a phase with total 0 from turning the bar into a busy
    // indicator.
    ui->ProgressBar->setRange(0, std::max(total, 1));
    ui->ProgressBar->setValue(0);
    ui->lblAmount->setText(QStringLiteral("0"));
    ui->lblTotal->setText(QStringLiteral("out of %1 %2").arg(total).arg(text));
    if (OnStep) OnStep(*this);
}

void TfrmImportProgress::Advance() {
    ui->ProgressBar->setValue(ui->ProgressBar->value() + 1);
    ui->lblAmount->setText(QString::number(ui->ProgressBar->value()));
    if (OnStep) OnStep(*this);
}

void TfrmImportProgress::btnAbortClick() {
    // Ends the request under way too, not only the steps after it.
    import_.Abort();
}
