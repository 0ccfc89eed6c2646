/*
 * Builds one progress window for four kinds of import: market prices, trade hub prices, static
 * data from a file, and the newest static data. Each constructor sets the heading, shows a first
 * phase, connects that import's signals, and keeps in abort_ a function that calls that import's
 * Abort, so the Abort button works the same for each kind. The lambdas hold the import by
 * reference, so the import has to outlive any Abort click. StartPhase and Advance count step by
 * step, while Show sets an absolute count.
 */
#include "ui/ImportProgressDialog.h"

#include <QDir>

#include "maintenance/HubPrices.h"
#include "maintenance/PriceImport.h"
#include "maintenance/SdeImport.h"
#include "maintenance/SdeLatest.h"
#include "ui_ImportProgressDialog.h"

ImportProgressDialog::ImportProgressDialog(PriceImport& import, int total, const QString& phase,
                                           QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::ImportProgressDialog>()),
      abort_([&import] { import.Abort(); }) {
    ui->setupUi(this);
    connect(ui->btnAbort, &QPushButton::clicked, this, &ImportProgressDialog::abortImport);
    StartPhase(phase, total);
    connect(&import, &PriceImport::phaseStarted, this, &ImportProgressDialog::StartPhase);
    connect(&import, &PriceImport::advanced, this, &ImportProgressDialog::Advance);
}

ImportProgressDialog::ImportProgressDialog(HubPriceImport& import, int total, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::ImportProgressDialog>()),
      abort_([&import] { import.Abort(); }) {
    ui->setupUi(this);
    ui->lblImportPrices->setText(QStringLiteral("Importing prices from the trade hub."));
    connect(ui->btnAbort, &QPushButton::clicked, this, &ImportProgressDialog::abortImport);
    StartPhase(QStringLiteral("items priced"), total);
    // The hub import reports absolute progress (done, total) rather than one step per signal, so
    // it goes to Show instead of Advance.
    connect(&import, &HubPriceImport::progress, this, &ImportProgressDialog::Show);
    // The heading is replaced by the waiting text; in this window nothing sets the heading back
    // afterwards.
    connect(&import, &HubPriceImport::waiting, this, [this](int seconds) {
        ui->lblImportPrices->setText(
            QStringLiteral("Waiting %1 seconds, as the server asks.").arg(seconds));
    });
}

ImportProgressDialog::ImportProgressDialog(SdeImport& import, const QString& source,
                                           QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::ImportProgressDialog>()),
      abort_([&import] { import.Abort(); }) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Importing today's static data..."));
    ui->lblImportPrices->setText(QStringLiteral("Importing today's static data from ") +
                                 QDir::toNativeSeparators(source) + QLatin1Char('.'));
    connect(ui->btnAbort, &QPushButton::clicked, this, &ImportProgressDialog::abortImport);
    // The first total is 0: the bar gets the range 0..1 and the label reads "out of 0 files
    // opened" until the import's own first phaseStarted.
    StartPhase(QStringLiteral("files opened"), 0);
    connect(&import, &SdeImport::phaseStarted, this, &ImportProgressDialog::StartPhase);
    connect(&import, &SdeImport::advanced, this, &ImportProgressDialog::Advance);
}

ImportProgressDialog::ImportProgressDialog(SdeLatestImport& import, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::ImportProgressDialog>()),
      abort_([&import] { import.Abort(); }) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Importing the newest static data..."));
    ui->lblImportPrices->setText(QStringLiteral("Importing the newest static data from ") +
                                 import.SiteUrl().toDisplayString() + QLatin1Char('.'));
    connect(ui->btnAbort, &QPushButton::clicked, this, &ImportProgressDialog::abortImport);
    // A single step stands for reading the one listing.
    StartPhase(QStringLiteral("latest.jsonl read"), 1);
    connect(&import, &SdeLatestImport::phaseStarted, this, &ImportProgressDialog::StartPhase);
    connect(&import, &SdeLatestImport::advanced, this, &ImportProgressDialog::Advance);
}

ImportProgressDialog::~ImportProgressDialog() = default;

void ImportProgressDialog::StartPhase(const QString& text, int total) {
    ui->ProgressBar->setRange(0, std::max(total, 1));
    ui->ProgressBar->setValue(0);
    ui->lblAmount->setText(QStringLiteral("0"));
    ui->lblTotal->setText(QStringLiteral("out of %1 %2").arg(total).arg(text));
    if (OnStep) OnStep(*this);
}

void ImportProgressDialog::Advance() {
    ui->ProgressBar->setValue(ui->ProgressBar->value() + 1);
    ui->lblAmount->setText(QString::number(ui->ProgressBar->value()));
    if (OnStep) OnStep(*this);
}

void ImportProgressDialog::Show(int done, int total) {
    // The range is set again on each call, so the total may change between signals. For example,
    // done 3 and total 10 show 3 of 10. lblTotal keeps the text StartPhase gave it.
    ui->ProgressBar->setRange(0, std::max(total, 1));
    ui->ProgressBar->setValue(done);
    ui->lblAmount->setText(QString::number(done));
    if (OnStep) OnStep(*this);
}

void ImportProgressDialog::abortImport() {
    // Ends the request under way too, not only the steps after it.
    abort_();
}
