#include "ui/ColumnsGui.h"

#include <QKeyEvent>

#include "settings/UserSettings.h"
#include "ui/HelpGui.h"
#include "ui_ColumnsGui.h"

namespace {
constexpr int kCodeRole = Qt::UserRole;
}

TfrmColumns::TfrmColumns(TUserSettings& settings, const Platform& platform, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmColumns>()),
      settings_(*settings.Settings),
      platform_(platform) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->lblReset, &QLabel::linkActivated, this, [this] { lblResetClick(); });
    connect(ui->btnUp, &QToolButton::clicked, this, [this] { btnUpClick(); });
    connect(ui->btnDown, &QToolButton::clicked, this, [this] { btnDownClick(); });
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(ui->btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    ShowEntries(ColumnEntriesFromSlots(settings_.MainColumns));
}

TfrmColumns::~TfrmColumns() = default;

void TfrmColumns::ShowEntries(const std::vector<TColumnEntry>& entries) {
    QListWidget* list = ui->CheckListBox;
    list->clear();
    for (const TColumnEntry& entry : entries) {
        auto* item = new QListWidgetItem(ColumnCaption(entry.Code), list);
        item->setData(kCodeRole, entry.Code);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Ticked ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<TColumnEntry> TfrmColumns::Entries() const {
    std::vector<TColumnEntry> entries;
    for (int row = 0; row < ui->CheckListBox->count(); ++row) {
        const QListWidgetItem* item = ui->CheckListBox->item(row);
        entries.push_back({static_cast<std::uint8_t>(item->data(kCodeRole).toUInt()),
                           item->checkState() == Qt::Checked});
    }
    return entries;
}

void TfrmColumns::MoveSelected(int step) {
    QListWidget* list = ui->CheckListBox;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return;
    const int row = list->row(selected.front());
    const int target = row + step;
    if (target < 0 || target >= list->count()) return;
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(target, item);
    list->setCurrentItem(item);
}

void TfrmColumns::btnUpClick() {
    MoveSelected(-1);
}
void TfrmColumns::btnDownClick() {
    MoveSelected(1);
}

void TfrmColumns::lblResetClick() {
    ShowEntries(DefaultColumnEntries());
}

void TfrmColumns::btnOKClick() {
    StoreColumnEntries(Entries(), settings_.MainColumns, settings_.MainSortColumn);
    accept();
}

void TfrmColumns::btnHelpClick() {
    OpenHelpPage(platform_, HelpPage::Columns);
}

void TfrmColumns::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
