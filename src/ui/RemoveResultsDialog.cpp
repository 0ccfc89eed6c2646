/*
 * Shows one item's successes and failures under one configuration and asks how many of each to
 * remove. On Remove, both edits are checked against the shown counts and any bad one is marked.
 * Only when both pass are the counts handed to the core's results log, with the
 * remove-configuration choice, and the dialog accepted.
 */
#include "ui/RemoveResultsDialog.h"

#include <optional>

#include "core/ResultsLog.h"
#include "core/Vexilon.h"
#include "ui/InvalidMark.h"
#include "ui_RemoveResultsDialog.h"

namespace {
// A whole number from 0 up to `most`; none for anything else.
std::optional<std::int32_t> WholeNumberUpTo(const QString& text, std::int32_t most) {
    bool ok = false;
    // With most 5, "3" gives 3, while "7" and text that is no number give none.
    const int value = text.toInt(&ok);
    if (!ok || value > most) return std::nullopt;
    return value;
}
}  // namespace

RemoveResultsDialog::RemoveResultsDialog(CatalogueItem* item, InventionConfiguration* configuration,
                                         std::int32_t successes, std::int32_t failures,
                                         Vexilon& core, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::RemoveResultsDialog>()),
      item_(item),
      configuration_(configuration),
      successes_(successes),
      failures_(failures),
      core_(core) {
    ui->setupUi(this);
    // This removes the title bar's help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A null item or configuration shows an empty label.
    ui->lblItem->setText(item ? item->Name : QString());
    ui->lblConfiguration->setText(configuration ? configuration->Name : QString());
    ui->lblSuccesses->setText(QString::number(successes));
    ui->lblFailures->setText(QString::number(failures));
    connect(ui->btnRemove, &QPushButton::clicked, this, &RemoveResultsDialog::removeResults);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

RemoveResultsDialog::~RemoveResultsDialog() = default;

void RemoveResultsDialog::removeResults() {
    // Both marks are cleared first, so a box corrected since the last try loses its mark.
    MarkInvalid(ui->edtRemoveSuccesses, false);
    MarkInvalid(ui->edtRemoveFailures, false);
    const std::optional<std::int32_t> successes =
        WholeNumberUpTo(ui->edtRemoveSuccesses->text(), successes_);
    const std::optional<std::int32_t> failures =
        WholeNumberUpTo(ui->edtRemoveFailures->text(), failures_);
    // Both boxes are checked before returning, so every bad box is marked at once.
    if (!successes) MarkInvalid(ui->edtRemoveSuccesses, true);
    if (!failures) MarkInvalid(ui->edtRemoveFailures, true);
    if (!successes || !failures) return;
    // The checkbox decides whether the configuration itself is removed as well.
    core_.Results().RemoveResults(item_, configuration_, *successes, *failures,
                                  ui->chkRemoveConfiguration->isChecked());
    accept();
}
