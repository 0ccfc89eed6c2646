/*
 * Lays out one check box per region from the core's region list, preselects them from the stored
 * PriceRegions, and adds a radio button per price kind with the stored one checked. Import stores
 * the region ticks, opens a progress window and starts the PriceImport job. The job's finished
 * signal leads to ImportFinished, which reports and closes. Every close goes through done, which
 * aborts a running job and stores the chosen kind. OpenImportPrices and CloseImportPrices manage
 * this dialog and HubPricesDialog from the owner window, choosing between them by the game's
 * rules.
 */
#include "ui/ImportPricesDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "settings/UserSettings.h"
#include "ui/AboutDialog.h"
#include "ui/HubPricesDialog.h"
#include "ui/ImportProgressDialog.h"
#include "ui/TabOrder.h"
#include "ui_ImportPricesDialog.h"

namespace {

// Region boxes: 17 to a column, 125 pixels apart.
constexpr int kBoxLeft = 8, kBoxTop = 16, kBoxStep = 16, kBoxBottom = 280, kColumnStep = 125,
              kBoxWidth = 117;

// True for faction codes 1 to 5 and 12, which the Empire button ticks.
bool IsEmpire(int faction) {
    return (faction >= 1 && faction <= 5) || faction == 12;
}
// True for codes 0, 6 to 8, 10, 11 and 13; code 9 and codes above 13 are picked by neither button.
bool IsZero(int faction) {
    return faction == 0 || (faction >= 6 && faction <= 8) || faction == 10 || faction == 11 ||
           faction == 13;
}

}  // namespace

ImportPricesDialog::ImportPricesDialog(Vexilon& core, const Platform& platform,
                                       CatalogueItemList selection, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::ImportPricesDialog>()),
      core_(core),
      platform_(platform),
      selection_(std::move(selection)),
      import_(platform, core.Root()) {
    connect(&import_, &PriceImport::finished, this, &ImportPricesDialog::ImportFinished);
    ui->setupUi(this);
    const int count = static_cast<int>(selection_.size());
    ui->lblAmount->setText(QStringLiteral("You have selected %1 %2.")
                               .arg(count)
                               .arg(count == 1 ? QStringLiteral("item") : QStringLiteral("items")));

    // Regions: placed as the stored selection numbers them, 17 boxes a column.
    QGroupBox* regions = ui->gbRegions;
    const RegionList& list = core_.Regions();
    int left = kBoxLeft, top = kBoxTop, right = 0;
    for (int k = 0; k < list.count(); ++k) {
        const Region* region = list.value(k);
        auto* box = new QCheckBox(region->Name, regions);
        // The object name carries the RegionID, which SelectRegions reads back.
        box->setObjectName(QStringLiteral("chkRegion_%1").arg(region->RegionID));
        box->setGeometry(left, top, kBoxWidth, kBoxStep);
        // right tracks the right edge of the last column, which sizes the group box below.
        right = std::max(right, left + kBoxWidth);
        regionBoxes_.push_back(box);
        top += kBoxStep;
        // Tops run 16, 32 … 272, which is 17 boxes; after the 17th, top becomes 288, which is past
        // 280, so a new column starts 125 pixels to the right.
        if (top > kBoxBottom) {
            top = kBoxTop;
            left += kColumnStep;
        }
    }
    // With two columns, right is 8+125+117=250, which gives a width of 258; the height is always
    // 280+16+8=304.
    regions->setMinimumSize(right + kBoxLeft, kBoxBottom + kBoxStep + 8);
    // One flag per region in list order, the same order in which the boxes were made.
    const std::vector<bool> checked =
        ChecksFromPriceRegions(core_.Settings().Settings->PriceRegions, list.count());
    for (int k = 0; k < list.count(); ++k) regionBoxes_[k]->setChecked(checked[k]);

    connect(ui->btnRegionsAll, &QPushButton::clicked, this,
            [this] { SelectRegions([](int) { return true; }); });
    connect(ui->btnRegionsEmpire, &QPushButton::clicked, this, [this] { SelectRegions(IsEmpire); });
    connect(ui->btnRegionsZero, &QPushButton::clicked, this, [this] { SelectRegions(IsZero); });
    connect(ui->btnRegionsNone, &QPushButton::clicked, this,
            [this] { SelectRegions([](int) { return false; }); });

    QGroupBox* setting = ui->rgSetting;
    QGridLayout* grid = ui->layKinds;
    for (int kind = 0; kind < kPriceKindCount; ++kind) {
        // The caption's doubled ampersand shows as one.
        QString caption = PriceKindCaption(kind);
        auto* radio = new QRadioButton(caption, setting);
        radio->setObjectName(QStringLiteral("rgSetting_%1").arg(kind));
        // Three radios to a row: kind 4 goes in row 1, column 1.
        grid->addWidget(radio, kind / 3, kind % 3);
        kinds_.push_back(radio);
    }
    const int stored = core_.Settings().Settings->PriceSetting;
    // A stored value outside the range, such as −1 saved by a close with nothing chosen, leaves
    // every radio unchecked.
    if (stored >= 0 && stored < kPriceKindCount) kinds_[stored]->setChecked(true);

    // The tab order follows the layout: the region boxes, the four region buttons, the kinds, then
    // Help, Import and Cancel.
    QList<QWidget*> order(regionBoxes_.begin(), regionBoxes_.end());
    order << ui->btnRegionsAll << ui->btnRegionsEmpire << ui->btnRegionsZero << ui->btnRegionsNone;
    order.append(QList<QWidget*>(kinds_.begin(), kinds_.end()));
    order << ui->btnHelp << ui->btnImport << ui->btnCancel;
    AppendToTabOrder(this, order);

    connect(ui->btnHelp, &QPushButton::clicked, this,
            [this] { OpenHelpPage(platform_, HelpPage::ImportPrices); });
    connect(ui->btnImport, &QPushButton::clicked, this, &ImportPricesDialog::importPrices);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// −1 when no kind is checked; done stores that value as it is.
int ImportPricesDialog::CheckedKind() const {
    for (int kind = 0; kind < kPriceKindCount; ++kind)
        if (kinds_[kind]->isChecked()) return kind;
    return -1;
}

ImportPricesDialog::~ImportPricesDialog() {
    // The job goes with this window; what it would still tell must not reach it.
    import_.disconnect(this);
}

void ImportPricesDialog::done(int result) {
    // Nothing of an import under way is taken; its finished() finds the dialog closing.
    if (import_.IsRunning()) {
        // closing_ tells ImportFinished that this close is already under way, and the forced
        // Rejected keeps the owner's imported callback from running.
        closing_ = true;
        import_.Abort();
        result = QDialog::Rejected;
    }
    // Every close keeps the chosen kind.
    core_.Settings().Settings->PriceSetting = CheckedKind();
    QDialog::done(result);
}

// Each box is matched to its region through the ID after the "_" in its name, so "chkRegion_42"
// looks up region 42. A box whose region is not found is unchecked.
void ImportPricesDialog::SelectRegions(const std::function<bool(int)>& pick) {
    for (QCheckBox* box : regionBoxes_) {
        const QString name = box->objectName();
        const Region* region =
            core_.Regions().find(name.mid(name.indexOf(QLatin1Char('_')) + 1).toInt());
        box->setChecked(region && pick(region->Faction));
    }
}

void ImportPricesDialog::importPrices() {
    if (import_.IsRunning()) return;
    // Not enabled again here; every way the job ends closes the dialog.
    ui->btnImport->setEnabled(false);
    std::vector<bool> checked;
    std::vector<RegionBox> boxes;
    // Box k pairs with region k of the core's list, the same order the constructor used.
    for (int k = 0; k < static_cast<int>(regionBoxes_.size()); ++k) {
        checked.push_back(regionBoxes_[k]->isChecked());
        boxes.push_back({core_.Regions().value(k)->RegionID, checked.back()});
    }
    // The ticks are stored before the job starts, so they are kept whether the import succeeds,
    // fails or is aborted.
    core_.Settings().Settings->PriceRegions = PriceRegionsFromChecks(checked);

    progress_ = new ImportProgressDialog(import_, static_cast<int>(selection_.size()),
                                         QStringLiteral("selected items checked"), this);
    progress_->OnStep = OnProgressStep;
    progress_->show();
    import_.Start(selection_, CheckedKind(), boxes);
}

void ImportPricesDialog::ImportFinished() {
    // Abort may have come from the progress window's own button.
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
    }
    const PriceImportResult& result = import_.Result();
    if (result.Aborted) {
        // Abort in the progress window ends the dialog too; Cancel is ending it already.
        if (!closing_) reject();
        return;
    }
    // The box waits for OK; the dialog may be closed meanwhile by its owner's end.
    const QPointer<ImportPricesDialog> self(this);
    // Failure and success both end in an accept after the box, so the owner's callback runs in
    // either case.
    if (result.Failed)
        platform_.messages->error(result.Error);
    else
        platform_.messages->information(result.Summary);
    if (self) accept();
}

// Returns an import dialog of either kind that is already visible under owner, raised to the
// front, so only one is open at a time. Otherwise it makes the kind the rules call for and opens
// it without a nested event loop. When it finishes, it is deleted later and imported runs unless
// the result was Rejected.
QDialog* OpenImportPrices(Vexilon& core, const Platform& platform,
                          const CatalogueItemList& selection, QWidget* owner,
                          const std::function<void()>& imported) {
    for (QDialog* open : owner->findChildren<QDialog*>()) {
        const bool import =
            qobject_cast<ImportPricesDialog*>(open) || qobject_cast<HubPricesDialog*>(open);
        if (import && open->isVisible()) {
            open->raise();
            return open;
        }
    }
    // The game's rules say where prices come from: a trade hub, or the 2011 regions.
    QDialog* dialog =
        core.Rules().UsesTradeHubs()
            ? static_cast<QDialog*>(new HubPricesDialog(core, platform, selection, owner))
            : new ImportPricesDialog(core, platform, selection, owner);
    // owner is the connection's context, so the callback is dropped if owner is destroyed first.
    QObject::connect(dialog, &QDialog::finished, owner, [dialog, imported](int result) {
        dialog->deleteLater();
        if (result != QDialog::Rejected && imported) imported();
    });
    dialog->open();
    return dialog;
}

// Rejects every open or still importing dialog of either kind; their done aborts a running job
// before closing.
void CloseImportPrices(QWidget* owner) {
    for (ImportPricesDialog* open : owner->findChildren<ImportPricesDialog*>())
        if (open->isVisible() || open->IsImporting()) open->reject();
    for (HubPricesDialog* open : owner->findChildren<HubPricesDialog*>())
        if (open->isVisible() || open->IsImporting()) open->reject();
}
