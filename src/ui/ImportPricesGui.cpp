/*
 * Builds the price import window and its progress window in code, with no designer form.
 * TfrmImportPrices lays out one check box per region, quick-pick buttons, one radio button per
 * price kind, and Help, Import and Cancel. Import stores the checked regions in the settings,
 * opens a TfrmImportProgress and starts the TPriceImport job. The job's phaseStarted and advanced
 * signals drive the progress window, and its finished signal reaches ImportFinished. Closing the
 * dialog while the job runs aborts it and turns the close into a rejection. OpenImportPrices and
 * CloseImportPrices find the dialog among the owner's children, so opening again raises a visible
 * one instead of making a second.
 */
#include "ui/ImportPricesGui.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Vexilon.h"
#include "platform/Messages.h"
#include "settings/UserSettings.h"
#include "ui/HelpGui.h"

namespace {

// Auto-default is off, so a button does not become the Enter target when it takes the focus; only
// the one made default explicitly (Import) answers Enter.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Region boxes: 17 to a column, 125 pixels apart.
constexpr int kBoxLeft = 8, kBoxTop = 16, kBoxStep = 16, kBoxBottom = 280, kColumnStep = 125,
              kBoxWidth = 117;

// Faction numbers are compared as they stand; the Empire quick button checks each region whose
// faction passes this test.
bool IsEmpire(int faction) {
    return (faction >= 1 && faction <= 5) || faction == 12;
}
// The two tests share no faction. Faction 9, negative numbers and numbers above 13 pass neither,
// so All can check regions that neither quick button reaches.
bool IsZero(int faction) {
    return faction == 0 || (faction >= 6 && faction <= 8) || faction == 10 || faction == 11 ||
           faction == 13;
}

}  // namespace

// --- progress --------------------------------------------------------------------------

TfrmImportProgress::TfrmImportProgress(TPriceImport& import, int total, const QString& phase,
                                       QWidget* parent)
    : QDialog(parent), import_(import) {
    setObjectName(QStringLiteral("TfrmImportProgress"));
    setWindowTitle(QStringLiteral("Importing prices..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Label(this, "lblImportPrices", QStringLiteral("Importing prices from EVE-Central.")));
    auto* row = new QHBoxLayout;
    lblAmount_ = Label(this, "lblAmount", QStringLiteral("0"));
    lblAmount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal_ = Label(this, "lblTotal", QStringLiteral("out of 0 prices imported."));
    row->addWidget(lblAmount_);
    row->addWidget(lblTotal_, 1);
    layout->addLayout(row);
    ProgressBar_ = new QProgressBar(this);
    ProgressBar_->setObjectName(QStringLiteral("ProgressBar"));
    layout->addWidget(ProgressBar_);
    QPushButton* abort = Button(this, "btnAbort", QStringLiteral("Abort"));
    connect(abort, &QPushButton::clicked, this, &TfrmImportProgress::btnAbortClick);
    layout->addWidget(abort, 0, Qt::AlignHCenter);
    // The first phase is shown before the signals are connected, so the window opens with its
    // total already filled in rather than empty labels.
    StartPhase(phase, total);
    connect(&import_, &TPriceImport::phaseStarted, this, &TfrmImportProgress::StartPhase);
    connect(&import_, &TPriceImport::advanced, this, &TfrmImportProgress::Advance);
}

void TfrmImportProgress::StartPhase(const QString& text, int total) {
    // A total of 0 would give the range 0..0, which QProgressBar draws as a busy indicator.
    // Raising the maximum to 1 keeps an empty plain bar, while the label still reads "out of 0".
    ProgressBar_->setRange(0, std::max(total, 1));
    ProgressBar_->setValue(0);
    lblAmount_->setText(QStringLiteral("0"));
    // For example, 12 and "selected items checked" give "out of 12 selected items checked".
    lblTotal_->setText(QStringLiteral("out of %1 %2").arg(total).arg(text));
    // The hook runs after the labels are updated, so a test sees the new phase.
    if (OnStep) OnStep(*this);
}

void TfrmImportProgress::Advance() {
    // The count goes up one per advanced signal, from the bar's current value; StartPhase resets
    // it to 0 for each phase.
    ProgressBar_->setValue(ProgressBar_->value() + 1);
    lblAmount_->setText(QString::number(ProgressBar_->value()));
    if (OnStep) OnStep(*this);
}

void TfrmImportProgress::btnAbortClick() {
    // Ends the request under way too, not only the steps after it.
    import_.Abort();
}

// --- the dialog --------------------------------------------------------------------------

TfrmImportPrices::TfrmImportPrices(TVexilon& core, const Platform& platform,
                                   TNewItemsList selection, QWidget* parent)
    : QDialog(parent),
      core_(core),
      platform_(platform),
      selection_(std::move(selection)),
      import_(platform, core.Root()) {
    // The finished signal is connected first, so the job can report back from the moment it
    // exists.
    connect(&import_, &TPriceImport::finished, this, &TfrmImportPrices::ImportFinished);
    setObjectName(QStringLiteral("TfrmImportPrices"));
    setWindowTitle(QStringLiteral("Vexilon - Retrieve prices from EVE-Central"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label(this, "lblImport",
                            QStringLiteral("You are about to import prices from EVE-Central.")));
    // The count decides the noun: 1 gives "1 item", 3 gives "3 items".
    const int count = static_cast<int>(selection_.size());
    QLabel* amount = Label(this, "lblAmount",
                           QStringLiteral("You have selected %1 %2.")
                               .arg(count)
                               .arg(count == 1 ? QStringLiteral("item") : QStringLiteral("items")));
    amount->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(amount);
    layout->addWidget(Label(this, "Label3",
                            QStringLiteral("Note that for each item, all price information from "
                                           "EVE-Central is cached for 24 hours.  ")));

    // Regions: placed as the stored selection numbers them, 17 boxes a column.
    auto* regions = new QGroupBox(QStringLiteral("Regions"), this);
    regions->setObjectName(QStringLiteral("gbRegions"));
    // The boxes are placed by absolute geometry, not by a layout, in the order of the core's
    // region list. Index k of regionBoxes_ is therefore region k of that list.
    const TRegions& list = core_.Regions();
    int left = kBoxLeft, top = kBoxTop, right = 0;
    // Tops run 16, 32, ..., 272. After the box at 272, top becomes 288, which is past 280, so the
    // next box starts a new column. That makes 17 boxes a column, with columns at left 8, 133,
    // 258.
    for (int k = 0; k < list.count(); ++k) {
        const TRegion* region = list.value(k);
        auto* box = new QCheckBox(region->Name, regions);
        box->setObjectName(QStringLiteral("chkRegion_%1").arg(region->RegionID));
        box->setGeometry(left, top, kBoxWidth, kBoxStep);
        // right tracks the right edge of the last column. With two columns it is 133 + 117 = 250.
        right = std::max(right, left + kBoxWidth);
        regionBoxes_.push_back(box);
        top += kBoxStep;
        if (top > kBoxBottom) {
            top = kBoxTop;
            left += kColumnStep;
        }
    }
    // The group box has no layout to size it, so its minimum size is set by hand. With two columns
    // that is 258 wide and 280 + 16 + 8 = 304 high.
    regions->setMinimumSize(right + kBoxLeft, kBoxBottom + kBoxStep + 8);
    // The stored region setting becomes one flag per region, read by index in the same order as
    // the boxes were made.
    const std::vector<bool> checked =
        ChecksFromPriceRegions(core_.Settings().Settings->PriceRegions, list.count());
    for (int k = 0; k < list.count(); ++k) regionBoxes_[k]->setChecked(checked[k]);
    layout->addWidget(regions);

    auto* quick = new QHBoxLayout;
    QPushButton* all = Button(this, "btnRegionsAll", QStringLiteral("All"));
    QPushButton* empire = Button(this, "btnRegionsEmpire", QStringLiteral("Empire"));
    QPushButton* zero = Button(this, "btnRegionsZero", QStringLiteral("0.0"));
    QPushButton* none = Button(this, "btnRegionsNone", QStringLiteral("None"));
    // All and None pass constant predicates; Empire and 0.0 pass the faction tests above.
    connect(all, &QPushButton::clicked, this, [this] { SelectRegions([](int) { return true; }); });
    connect(empire, &QPushButton::clicked, this, [this] { SelectRegions(IsEmpire); });
    connect(zero, &QPushButton::clicked, this, [this] { SelectRegions(IsZero); });
    connect(none, &QPushButton::clicked, this,
            [this] { SelectRegions([](int) { return false; }); });
    for (QPushButton* b : {all, empire, zero, none}) quick->addWidget(b);
    quick->addStretch();
    layout->addLayout(quick);

    auto* setting = new QGroupBox(QStringLiteral("Item price should be:"), this);
    setting->setObjectName(QStringLiteral("rgSetting"));
    auto* grid = new QGridLayout(setting);
    // Three radio buttons per grid row. For example, kind 4 goes to row 1, column 1.
    for (int kind = 0; kind < kPriceKindCount; ++kind) {
        // The caption's doubled ampersand shows as one.
        QString caption = PriceKindCaption(kind);
        auto* radio = new QRadioButton(caption, setting);
        radio->setObjectName(QStringLiteral("rgSetting_%1").arg(kind));
        grid->addWidget(radio, kind / 3, kind % 3);
        kinds_.push_back(radio);
    }
    // A stored kind outside the range leaves no radio button checked, and CheckedKind then answers
    // -1.
    const int stored = core_.Settings().Settings->PriceSetting;
    if (stored >= 0 && stored < kPriceKindCount) kinds_[stored]->setChecked(true);
    layout->addWidget(setting);

    auto* buttons = new QHBoxLayout;
    QPushButton* help = Button(this, "btnHelp", QStringLiteral("Help"));
    btnImport_ = Button(this, "btnImport", QStringLiteral("Import"));
    btnImport_->setDefault(true);
    QPushButton* cancel = Button(this, "btnCancel", QStringLiteral("Cancel"));
    connect(help, &QPushButton::clicked, this,
            [this] { OpenHelpPage(platform_, HelpPage::ImportPrices); });
    connect(btnImport_, &QPushButton::clicked, this, &TfrmImportPrices::btnImportClick);
    // Cancel goes through reject and so through done, which aborts a running import.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(btnImport_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The window takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Answers the first checked kind, or -1 when none is checked.
int TfrmImportPrices::CheckedKind() const {
    for (int kind = 0; kind < kPriceKindCount; ++kind)
        if (kinds_[kind]->isChecked()) return kind;
    return -1;
}

TfrmImportPrices::~TfrmImportPrices() {
    // The job goes with this window; what it would still tell must not reach it.
    import_.disconnect(this);
}

void TfrmImportPrices::done(int result) {
    // Nothing of an import under way is taken; its finished() finds the dialog closing.
    if (import_.IsRunning()) {
        // closing_ is set before Abort, so ImportFinished, whenever it comes, sees the dialog
        // already ending and does not reject it a second time.
        closing_ = true;
        import_.Abort();
        result = QDialog::Rejected;
    }
    // Every close keeps the chosen kind.
    core_.Settings().Settings->PriceSetting = CheckedKind();
    QDialog::done(result);
}

// The region ID is read back from the box's object name. For example, "chkRegion_42" gives the
// text after the '_', that is 42. A region that is no longer found leaves its box unchecked.
void TfrmImportPrices::SelectRegions(const std::function<bool(int)>& pick) {
    for (QCheckBox* box : regionBoxes_) {
        const QString name = box->objectName();
        const TRegion* region =
            core_.Regions().find(name.mid(name.indexOf(QLatin1Char('_')) + 1).toInt());
        box->setChecked(region && pick(region->Faction));
    }
}

void TfrmImportPrices::btnImportClick() {
    // A second click while the job runs is ignored, so one dialog never starts two runs.
    if (import_.IsRunning()) return;
    btnImport_->setEnabled(false);
    std::vector<bool> checked;
    std::vector<SRegionBox> boxes;
    // Boxes are paired with regions by index k, which relies on the region list keeping the order
    // it had when the boxes were made.
    for (int k = 0; k < static_cast<int>(regionBoxes_.size()); ++k) {
        checked.push_back(regionBoxes_[k]->isChecked());
        boxes.push_back({core_.Regions().value(k)->RegionID, checked.back()});
    }
    // The regions are stored before the job starts, so they are kept even if the run is aborted or
    // fails.
    core_.Settings().Settings->PriceRegions = PriceRegionsFromChecks(checked);

    // The progress window is a child of this dialog, held through a QPointer, which becomes null
    // once the window is deleted.
    progress_ = new TfrmImportProgress(import_, static_cast<int>(selection_.size()),
                                       QStringLiteral("selected items checked"), this);
    // The hook is copied when the window is made; setting OnProgressStep after Import has no
    // effect on that run.
    progress_->OnStep = OnProgressStep;
    progress_->show();
    // The job starts last, after the progress window is connected, so its first phaseStarted
    // reaches the window.
    import_.Start(selection_, CheckedKind(), boxes);
}

void TfrmImportPrices::ImportFinished() {
    // Abort may have come from the progress window's own button.
    if (progress_) {
        progress_->hide();
        // deleteLater leaves the deletion to the event loop, so a progress window whose own slot
        // is still running is not destroyed under it.
        progress_->deleteLater();
    }
    const SPriceImportResult& result = import_.Result();
    // An aborted run shows no message.
    if (result.Aborted) {
        // Abort in the progress window ends the dialog too; Cancel is ending it already.
        if (!closing_) reject();
        return;
    }
    // The box waits for OK; the dialog may be closed meanwhile by its owner's end.
    const QPointer<TfrmImportPrices> self(this);
    if (result.Failed)
        platform_.messages->error(result.Error);
    else
        platform_.messages->information(result.Summary);
    // An accepted close reaches the owner's finished handler as Accepted, so its callback runs
    // after a failed import as well as after a successful one.
    if (self) accept();
}

TfrmImportPrices* OpenImportPrices(TVexilon& core, const Platform& platform,
                                   const TNewItemsList& selection, QWidget* owner,
                                   const std::function<void()>& imported) {
    // A hidden child, one closed and waiting for its deleteLater, is skipped, and a new dialog is
    // made.
    for (TfrmImportPrices* open : owner->findChildren<TfrmImportPrices*>()) {
        if (open->isVisible()) {
            open->raise();
            return open;
        }
    }
    auto* dialog = new TfrmImportPrices(core, platform, selection, owner);
    // The owner is the context object, so this handler goes away with the owner. The dialog
    // deletes itself after every close, and the callback runs only when the result is not
    // Rejected.
    QObject::connect(dialog, &QDialog::finished, owner, [dialog, imported](int result) {
        dialog->deleteLater();
        if (result != QDialog::Rejected && imported) imported();
    });
    // open() shows the dialog window-modal and returns at once, without a nested event loop.
    dialog->open();
    return dialog;
}

void CloseImportPrices(QWidget* owner) {
    // A hidden dialog whose import still runs is rejected too, so done aborts that import.
    for (TfrmImportPrices* open : owner->findChildren<TfrmImportPrices*>())
        if (open->isVisible() || open->IsImporting()) open->reject();
}
