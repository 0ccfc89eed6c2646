/*
 * Builds the column chooser from the settings' MainColumns and shows them in a ColumnEntriesModel.
 * The user ticks, reorders or resets the entries there. Nothing reaches the settings until
 * btnOKClick runs, which the OK button and a plain Escape both call; it writes MainColumns and
 * MainSortColumn and then accepts.
 */
#include "ui/ColumnsGui.h"

#include <QKeyEvent>

#include "settings/UserSettings.h"
#include "ui/ColumnEntriesModel.h"
#include "ui/HelpGui.h"
#include "ui_ColumnsGui.h"

TfrmColumns::TfrmColumns(TUserSettings& settings, const Platform& platform, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmColumns>()),
      settings_(*settings.Settings),
      platform_(platform),
      entries_(new ColumnEntriesModel(this)) {
    ui->setupUi(this);
    ui->CheckListBox->setModel(entries_);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->lblReset, &QLabel::linkActivated, this, [this] { lblResetClick(); });
    connect(ui->btnUp, &QToolButton::clicked, this, [this] { btnUpClick(); });
    connect(ui->btnDown, &QToolButton::clicked, this, [this] { btnDownClick(); });
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(ui->btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    // The model is attached first, so the view shows these rows as soon as they are set.
    ShowEntries(ColumnEntriesFromSlots(settings_.MainColumns));
}

TfrmColumns::~TfrmColumns() = default;

void TfrmColumns::ShowEntries(const std::vector<TColumnEntry>& entries) {
    entries_->SetRows(entries);
}

std::vector<TColumnEntry> TfrmColumns::Entries() const {
    return entries_->Rows();
}

void TfrmColumns::MoveSelected(int step) {
    const QModelIndexList selected = ui->CheckListBox->selectionModel()->selectedIndexes();
    // With nothing selected, Up and Down do nothing.
    if (selected.isEmpty()) return;
    const int target = selected.front().row() + step;
    // MoveEntry refuses a target outside the list, so Up on the top row or Down on the last row
    // changes nothing.
    if (!entries_->MoveEntry(selected.front().row(), target)) return;
    // The current row follows the moved entry: row 2 with step -1 lands on row 1, and row 1
    // becomes current.
    ui->CheckListBox->setCurrentIndex(entries_->index(target, 0));
}

void TfrmColumns::btnUpClick() {
    MoveSelected(-1);
}
void TfrmColumns::btnDownClick() {
    MoveSelected(1);
}

void TfrmColumns::lblResetClick() {
    // Only the shown list is reset; the settings stay as they were until btnOKClick.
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
    // Every other key, Escape with a modifier included, gets QDialog's usual handling.
    QDialog::keyPressEvent(event);
}
