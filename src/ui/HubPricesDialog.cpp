/*
 * Loads the stored MarketHub into the controls and starts a HubPriceImport job when Import passes
 * ChosenHub's checks. Progress is shown in a child ImportProgressDialog. The job's finished signal
 * leads to ImportFinished, which saves the adjusted prices and, when cost indices came back, the
 * user settings, then reports the result. Every close goes through done, which aborts a running
 * job and stores the hub if it differs from the saved one. closing_ lets ImportFinished tell an
 * abort from Cancel apart from one from the progress window.
 */
#include "ui/HubPricesDialog.h"

#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "ui_HubPricesDialog.h"

HubPricesDialog::HubPricesDialog(Vexilon& core, const Platform& platform,
                                 CatalogueItemList selection, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::HubPricesDialog>()),
      core_(core),
      platform_(platform),
      selection_(std::move(selection)),
      import_(platform, core.Root()) {
    connect(&import_, &HubPriceImport::finished, this, &HubPricesDialog::ImportFinished);
    ui->setupUi(this);
    const int count = static_cast<int>(selection_.size());
    // A count of 1 reads "1 item"; any other count reads, for example, "3 items".
    ui->lblAmount->setText(QStringLiteral("You have selected %1 %2.")
                               .arg(count)
                               .arg(count == 1 ? QStringLiteral("item") : QStringLiteral("items")));
    MarketHub hub;
    // Load problems are reported through the platform's messages; the hub's fields are shown
    // whatever they hold afterwards.
    hub.Load(core_.Root(), *platform_.messages);
    ShowHub(hub);
    // Station and region come from a default-constructed MarketHub, while the kind and source keep
    // the choices currently in the combo boxes.
    connect(ui->btnJita, &QPushButton::clicked, this, [this] {
        MarketHub jita;
        jita.Kind = static_cast<HubPriceKind>(ui->cmbKind->currentIndex());
        jita.Source = static_cast<PriceSource>(ui->cmbSource->currentIndex());
        ShowHub(jita);
    });
    connect(ui->btnImport, &QPushButton::clicked, this, &HubPricesDialog::importPrices);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

HubPricesDialog::~HubPricesDialog() {
    // The job goes with this window; what it would still tell must not reach it.
    import_.disconnect(this);
}

void HubPricesDialog::ShowHub(const MarketHub& hub) {
    ui->edtHub->setText(QString::number(hub.StationID));
    ui->edtRegion->setText(QString::number(hub.RegionID));
    ui->cmbKind->setCurrentIndex(static_cast<int>(hub.Kind));
    ui->cmbSource->setCurrentIndex(static_cast<int>(hub.Source));
}

std::optional<MarketHub> HubPricesDialog::ChosenHub(QString* error) const {
    MarketHub hub;
    bool stationOk = false, regionOk = false;
    // Surrounding spaces are ignored; a text that is no whole number fails the check below.
    const qlonglong station = ui->edtHub->text().trimmed().toLongLong(&stationOk);
    const int region = ui->edtRegion->text().trimmed().toInt(&regionOk);
    // Accepted stations run from 1 to 2^53 inclusive; "0", "-1" or a number above 9007199254740992
    // gives the error and no hub.
    if (!stationOk || station <= 0 || station > (qlonglong(1) << 53)) {
        *error = QStringLiteral("The station ID is a number such as 60003760 (Jita 4-4).");
        return std::nullopt;
    }
    if (!regionOk || region <= 0) {
        *error = QStringLiteral("The region ID is a number such as 10000002 (The Forge).");
        return std::nullopt;
    }
    hub.StationID = station;
    hub.RegionID = region;
    hub.Kind = static_cast<HubPriceKind>(ui->cmbKind->currentIndex());
    hub.Source = static_cast<PriceSource>(ui->cmbSource->currentIndex());
    return hub;
}

void HubPricesDialog::done(int result) {
    // A running job is aborted and the result forced to Rejected, so the owner never sees an
    // interrupted import as a change; closing_ keeps ImportFinished from rejecting a second time.
    if (import_.IsRunning()) {
        closing_ = true;
        import_.Abort();
        result = QDialog::Rejected;
    }
    // Every close keeps a hub that is one.
    QString error;
    // An invalid hub saves nothing; a valid one is written only when its file bytes differ from
    // those stored.
    if (const std::optional<MarketHub> hub = ChosenHub(&error)) {
        MarketHub stored;
        // The stored hub is read only for comparison, so its load problems are collected quietly
        // instead of shown.
        CapturedMessages quiet;
        stored.Load(core_.Root(), quiet);
        if (stored.FileBytes() != hub->FileBytes()) hub->Save(core_.Root(), *platform_.messages);
    }
    QDialog::done(result);
}

void HubPricesDialog::importPrices() {
    // A second click while the job runs is ignored.
    if (import_.IsRunning()) return;
    QString error;
    const std::optional<MarketHub> hub = ChosenHub(&error);
    if (!hub) {
        platform_.messages->error(error);
        return;
    }
    // Re-enabled only after a failure; a successful or aborted run closes the dialog.
    ui->btnImport->setEnabled(false);
    HubPriceImport::Work work;
    work.Items = selection_;
    work.Hub = *hub;
    // The job gets pointers into the core's adjusted prices and today's user settings.
    work.Adjusted = &core_.Adjusted();
    work.Facilities = &core_.TodayUserSettings();
    // The progress window is a child of this dialog; progress_ becomes null when it is deleted.
    progress_ = new ImportProgressDialog(import_, static_cast<int>(selection_.size()), this);
    progress_->OnStep = OnProgressStep;
    progress_->show();
    import_.Start(work);
}

void HubPricesDialog::ImportFinished() {
    if (progress_) {
        progress_->hide();
        // deleteLater leaves the deletion to the event loop.
        progress_->deleteLater();
    }
    const HubImportResult& result = import_.Result();
    if (result.Aborted) {
        // An abort from the progress window closes this dialog as Rejected; when done started the
        // abort, the dialog is already closing.
        if (!closing_) reject();
        return;
    }
    // The message box waits for OK, and the owner may delete this dialog meanwhile; self tells
    // whether accept can still be called.
    const QPointer<HubPricesDialog> self(this);
    if (result.Failed) {
        ui->btnImport->setEnabled(true);
        platform_.messages->error(result.Error);
        return;
    }
    // What the job changed beyond the items is saved now; the items' prices are saved
    // with the catalogue, as a price typed in the editor is.
    core_.Adjusted().Save(core_.Root(), *platform_.messages);
    // A non-empty IndexSet means cost indices were fetched into today's settings, so they are
    // saved as well.
    if (!result.IndexSet.empty()) core_.TodayUserSettings().Save(core_.Root(), *platform_.messages);
    QString text = result.Summary;
    if (!result.WithoutOrders.empty())
        text += QStringLiteral("\n\nWithout orders: ") + ListedWithoutOrders(result, 20) +
                QLatin1Char('.');
    platform_.messages->information(text);
    // Accepted tells the owner that prices changed.
    if (self) accept();
}
