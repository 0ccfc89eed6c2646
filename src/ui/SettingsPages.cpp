/*
 * Builds settings pages in code rather than from designer forms. A shared base reads numbers and
 * prices and paints bad fields red. On top of it come pages for sales taxes, default invention
 * inputs, item colours, the chance formula and installations. Each constructor creates its widgets
 * with object names. Fill copies a part of TUserSettings into the widgets, Check validates and
 * paints failures, and Store writes the values back, relying on Check having passed. Some pages
 * keep state between these calls, such as the colour cache or the run count held in a label.
 */
#include "ui/SettingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "catalogue/Decryptor.h"
#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/Location.h"
#include "catalogue/PlainNumber.h"
#include "catalogue/WebService.h"
#include "core/Vexilon.h"
#include "maintenance/ApiClient.h"
#include "platform/ColorPicker.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/Prompt.h"
#include "settings/SettingsNumbers.h"
#include "settings/UserSettings.h"
#include "ui/PriceBox.h"
#include "ui/TypeColor.h"

namespace {

// Opened by the formula page's credit link.
const QUrl kFormulaPage(QStringLiteral("https://wiki.eveuniversity.org/Invention"));
// Painted as the base colour of a field that failed its check.
const QColor kRed(255, 0, 0);

// Sets the object name and returns the same pointer with the type it was given, so a widget is
// made, named and assigned in one expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* Label(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

// A label that acts as a link: blue, underlined, hand cursor.
QLabel* LinkLabel(const QString& text, const QString& name) {
    // The caption is HTML-escaped so characters like & and < show literally; the # target is never
    // followed, because the handlers connected to linkActivated ignore the link.
    auto* label = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:#0000ff\">") +
                             text.toHtmlEscaped() + QStringLiteral("</a>"));
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    // The keyboard flag lets the link take focus and be activated from the keyboard as well as
    // with the mouse.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// Joins a page prefix and a widget name: def_nor_ and gbDecryptor give def_nor_gbDecryptor.
QString Prefixed(const char* prefix, const char* name) {
    return QLatin1String(prefix) + QLatin1String(name);
}

// The race order of the decryptor combo boxes.
constexpr TRace kRaces[4] = {raAmarr, raCaldari, raGallente, raMinmatar};

}  // namespace

// --- the common part ---------------------------------------------------------------------

TSettingsPage::TSettingsPage(TVexilon& core, const Platform& platform, QWidget* parent)
    : QWidget(parent), core_(core), platform_(platform) {}

TUserSettings& TSettingsPage::Settings() const {
    return core_.Settings();
}

// Only the Base role changes, which is the background of an edit. Clearing restores the style's
// standard Base colour rather than whatever the field had before, so a field given its own base
// colour loses it.
void TSettingsPage::PaintRed(QWidget* field, bool red) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base,
                     red ? kRed : field->style()->standardPalette().color(QPalette::Base));
    field->setPalette(palette);
}

std::optional<double> TSettingsPage::CheckNumber(QLineEdit* edit, double min, double max) {
    // The normalized text is written back first, so the field shows what was read and Store later
    // reads the same text.
    edit->setText(PointAsDecimalSep(edit->text()));
    std::optional<double> value = ReadSettingsNumber(edit->text());
    // Both bounds are inclusive: with a max of 1.0, 1.0 passes and 1.01 is reset to nullopt.
    if (value && (*value < min || *value > max)) value.reset();
    PaintRed(edit, !value);
    return value;
}

// A price reads as the main window's price boxes read it: grouped digits, 1.5M, and the
// point that stands for the decimal comma only where it cannot start a group.
std::optional<double> TSettingsPage::CheckPrice(QLineEdit* edit) {
    const std::optional<double> value = ReadPriceEdit(edit);
    PaintRed(edit, !value);
    return value;
}

// Infinite bounds accept any number ReadSettingsNumber reads; only unreadable text fails.
std::optional<double> TSettingsPage::CheckNumber(QLineEdit* edit) {
    return CheckNumber(edit, -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity());
}

// --- page 0: taxes -------------------------------------------------------------------------

TSettingsSalesPage::TSettingsSalesPage(TVexilon& core, const Platform& platform, QWidget* parent)
    : TSettingsPage(core, platform, parent) {
    auto* group = Named(new QGroupBox(QStringLiteral("Sales")), "set_gbSales");
    auto* grid = new QGridLayout(group);
    chkUseSales_ = Named(new QCheckBox(QStringLiteral("Use taxes and fees for profit calculation")),
                         "set_chkUseSales");
    lblSalesTax_ = Label(QStringLiteral("Sales tax:"), QStringLiteral("set_lblSalesTax"));
    edtSalesTax_ = Named(new QLineEdit, "set_edtSalesTax");
    lblBrokersFee_ = Label(QStringLiteral("Broker's fee:"), QStringLiteral("set_lblBrokersFee"));
    edtBrokersFee_ = Named(new QLineEdit, "set_edtBrokersFee");
    // The checkbox spans both columns; the labels and edits sit in rows 1 and 2.
    grid->addWidget(chkUseSales_, 0, 0, 1, 2);
    grid->addWidget(lblSalesTax_, 1, 0);
    grid->addWidget(edtSalesTax_, 1, 1);
    grid->addWidget(lblBrokersFee_, 2, 0);
    grid->addWidget(edtBrokersFee_, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    connect(chkUseSales_, &QCheckBox::toggled, this, &TSettingsSalesPage::set_chkUseSalesClick);
}

void TSettingsSalesPage::Fill() {
    const TSettings& s = *Settings().Settings;
    chkUseSales_->setChecked(s.UseTaxes);
    // Called directly because toggled fires only on a change, and Fill may set the box to the
    // state it already has.
    set_chkUseSalesClick();
    edtSalesTax_->setText(PlainNumberText(s.SalesTax));
    edtBrokersFee_->setText(PlainNumberText(s.BrokersFee));
}

void TSettingsSalesPage::set_chkUseSalesClick() {
    const bool on = chkUseSales_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblSalesTax_), static_cast<QWidget*>(lblBrokersFee_),
                       static_cast<QWidget*>(edtSalesTax_), static_cast<QWidget*>(edtBrokersFee_)})
        w->setEnabled(on);
}

bool TSettingsSalesPage::Check() {
    // Both fields are checked before the results are combined, so each is painted. The range 0 to
    // 1 rejects a value like 1.5, and the fields are checked even while disabled.
    const bool tax = CheckNumber(edtSalesTax_, 0.0, 1.0).has_value();
    const bool fee = CheckNumber(edtBrokersFee_, 0.0, 1.0).has_value();
    return tax && fee;
}

void TSettingsSalesPage::Store() {
    TSettings& s = *Settings().Settings;
    s.UseTaxes = chkUseSales_->isChecked();
    // These dereferences rely on Check having passed.
    s.SalesTax = *ReadSettingsNumber(edtSalesTax_->text());
    s.BrokersFee = *ReadSettingsNumber(edtBrokersFee_->text());
}

// --- page 1: default inputs ----------------------------------------------------------------

TSettingsDefaultsPage::TSettingsDefaultsPage(TVexilon& core, const Platform& platform,
                                             QWidget* parent)
    : TSettingsPage(core, platform, parent) {
    auto* layout = new QVBoxLayout(this);
    // The static tables in MakeGroup and groups_ hold three entries indexed by type, so ivNormal
    // to ivRig must cover exactly those three indices.
    for (int type = ivNormal; type <= ivRig; ++type) layout->addWidget(MakeGroup(type));
    layout->addStretch();
}

QGroupBox* TSettingsDefaultsPage::MakeGroup(int type) {
    static const char* const prefixes[3] = {"def_nor_", "def_ship_", "def_rig_"};
    static const char* const titles[3] = {"Normal invention", "Ship invention", "Rig invention"};
    static const char* const groupNames[3] = {"def_gbNormal", "def_gbShip", "def_gbRig"};
    // The top of each slider, per type. The Other button can put a count outside this range into
    // the label, and the label is what Store reads.
    static const int maxRuns[3] = {300, 30, 1000};
    static const char* const raceNames[4] = {"Amarr", "Caldari", "Gallente", "Minmatar"};
    const char* p = prefixes[type];
    // A reference into groups_ that is filled as the widgets are made, so Fill, Check and Store
    // reach them by type.
    Group& g = groups_[type];

    auto* group = Named(new QGroupBox(QLatin1String(titles[type])), groupNames[type]);
    auto* row = new QHBoxLayout(group);

    auto* decryptors = new QGroupBox(QStringLiteral("Decryptor"));
    decryptors->setObjectName(Prefixed(p, "gbDecryptor"));
    auto* form = new QFormLayout(decryptors);
    // Boxes are made in the race order of kRaces, which Fill and Store use to match the stored
    // decryptors to races.
    for (int r = 0; r < 4; ++r) {
        const QString race = QLatin1String(raceNames[r]);
        g.cbDecryptor[r] = new QComboBox;
        g.cbDecryptor[r]->setObjectName(QLatin1String(p) + QStringLiteral("cb") + race);
        form->addRow(
            Label(race + QLatin1Char(':'), QLatin1String(p) + QStringLiteral("lbl") + race),
            g.cbDecryptor[r]);
    }
    row->addWidget(decryptors);

    auto* meta = new QGroupBox(QStringLiteral("Meta item"));
    meta->setObjectName(Prefixed(p, "gbMetaItem"));
    auto* metaForm = new QFormLayout(meta);
    // The initial text is replaced by Fill.
    g.edtMetaItem = new QLineEdit(QStringLiteral("<meta-item price>"));
    g.edtMetaItem->setObjectName(Prefixed(p, "edtMetaItem"));
    g.cbMetaItem = new QComboBox;
    g.cbMetaItem->setEditable(false);
    // The placeholder shows only while no level is selected.
    g.cbMetaItem->setPlaceholderText(QStringLiteral("<lvl>"));
    g.cbMetaItem->setObjectName(type == ivShip ? QStringLiteral("def_ship_cbMetaitem")
                                               : Prefixed(p, "cbMetaItem"));
    // The entry index equals the meta level, 0 to 4, which Fill and Store use directly.
    for (int level = 0; level <= 4; ++level) g.cbMetaItem->addItem(QString::number(level));
    metaForm->addRow(Label(QStringLiteral("Price:"), Prefixed(p, "lblMetaItemPrice")),
                     g.edtMetaItem);
    metaForm->addRow(Label(QStringLiteral("Level:"), Prefixed(p, "lblMetaItemLevel")),
                     g.cbMetaItem);
    row->addWidget(meta);

    auto* runs = new QGroupBox(QStringLiteral("BPC runs"));
    runs->setObjectName(Prefixed(p, "gbBPCruns"));
    auto* grid = new QGridLayout(runs);
    g.tbCopy = new QSlider(Qt::Horizontal);
    g.tbCopy->setObjectName(Prefixed(p, "tbCopy"));
    g.tbCopy->setRange(1, maxRuns[type]);
    // One page step moves the slider by 25 runs.
    g.tbCopy->setPageStep(25);
    g.lblBPCRuns = Label(QString(), Prefixed(p, "lblBPCRuns"));
    g.lblBPCRuns->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g.lblBPCRuns->setMinimumWidth(40);
    g.btnCopy = new QPushButton(QStringLiteral("Other"));
    g.btnCopy->setObjectName(Prefixed(p, "btnCopy"));
    g.chkMaxRuns = new QCheckBox(QStringLiteral("Always use max run"));
    g.chkMaxRuns->setObjectName(Prefixed(p, "chkMaxRuns"));
    grid->addWidget(g.tbCopy, 0, 0);
    grid->addWidget(g.lblBPCRuns, 0, 1);
    grid->addWidget(g.btnCopy, 1, 0);
    grid->addWidget(g.chkMaxRuns, 2, 0, 1, 2);
    row->addWidget(runs);

    // Slider moves write the label, and the label rather than the slider is stored.
    connect(g.tbCopy, &QSlider::valueChanged, this,
            [label = g.lblBPCRuns](int position) { label->setText(QString::number(position)); });
    // Each lambda keeps its own type by value, so one handler serves all three groups.
    connect(g.btnCopy, &QPushButton::clicked, this, [this, type] { btnCopyClick(type); });
    connect(g.chkMaxRuns, &QCheckBox::toggled, this, [this, type] { chkMaxRunsClick(type); });
    return group;
}

void TSettingsDefaultsPage::Fill() {
    const TDefault& d = *Settings().Defaults;
    for (int type = ivNormal; type <= ivRig; ++type) {
        Group& g = groups_[type];
        for (int r = 0; r < 4; ++r) {
            QComboBox* combo = g.cbDecryptor[r];
            // Cleared first so a second Fill does not duplicate the entries.
            combo->clear();
            // The None entry carries -1 as its data, which Store writes back when no decryptor is
            // chosen.
            combo->addItem(QStringLiteral("None"), -1);
            const TRace race = kRaces[r];
            for (int n = 0; n < core_.RaceDecryptorCount(race); ++n) {
                const TDecryptor* decryptor = core_.GetRaceDecryptor(race, n);
                // Null decryptors are skipped; each entry's data is the decryptor's type ID.
                if (decryptor) combo->addItem(decryptor->Name, decryptor->TypeID);
            }
            // findData gives -1 for an ID that is not in the list. That and index 0 both select
            // None, so a stored decryptor the race does not offer shows as None.
            const int index = combo->findData(d.DefaultDecryptor[type][r]);
            combo->setCurrentIndex(index > 0 ? index : 0);
        }
        // A stored level outside 0 to 4 is clamped, so 7 shows as 4 and -1 as 0.
        g.cbMetaItem->setCurrentIndex(std::clamp(d.DefaultMetaLevel[type], 0, 4));
        g.edtMetaItem->setText(PlainNumberText(d.DefaultMetaPrice[type]));
        // setValue clamps to the slider's range, and its valueChanged writes the clamped count
        // into the label, so the next line must come after it. A stored 500 for ship puts the
        // slider at 30 and leaves 500 in the label.
        g.tbCopy->setValue(d.DefaultRuns[type]);
        g.lblBPCRuns->setText(QString::number(d.DefaultRuns[type]));
        g.chkMaxRuns->setChecked(d.DefaultMaxRuns[type]);
        // Called directly for the same reason as on the sales page: toggled fires only on a
        // change.
        chkMaxRunsClick(type);
    }
}

// Asks again until the trimmed answer reads as an integer or the prompt is cancelled. A rejected
// answer becomes the next prompt's preset text, so 12a is offered back for editing. Only the label
// is set; the slider stays where it was.
void TSettingsDefaultsPage::btnCopyClick(int type) {
    static const char* const kinds[3] = {"normal", "ship", "rig"};
    const QString prompt = QStringLiteral("How many runs should a %1 BPC have by default?")
                               .arg(QLatin1String(kinds[type]));
    QLabel* label = groups_[type].lblBPCRuns;
    QString text = label->text();
    for (;;) {
        const std::optional<QString> answer =
            platform_.prompt->input(QStringLiteral("Vexilon - Defaults"), prompt, text);
        // A cancelled prompt leaves the label unchanged.
        if (!answer) return;
        bool ok = false;
        const int runs = answer->trimmed().toInt(&ok);
        if (ok) {
            label->setText(QString::number(runs));
            return;
        }
        text = *answer;
    }
}

void TSettingsDefaultsPage::chkMaxRunsClick(int type) {
    Group& g = groups_[type];
    // Max runs on disables the slider, the Other button and the label.
    const bool on = !g.chkMaxRuns->isChecked();
    g.tbCopy->setEnabled(on);
    g.btnCopy->setEnabled(on);
    g.lblBPCRuns->setEnabled(on);
}

bool TSettingsDefaultsPage::Check() {
    bool ok = true;
    // Only the meta-item prices are checked; every group is checked even after an earlier one
    // failed.
    for (Group& g : groups_) ok = CheckPrice(g.edtMetaItem).has_value() && ok;
    return ok;
}

void TSettingsDefaultsPage::Store() {
    TDefault& d = *Settings().Defaults;
    for (int type = ivNormal; type <= ivRig; ++type) {
        const Group& g = groups_[type];
        // None stores -1 from its item data.
        for (int r = 0; r < 4; ++r)
            d.DefaultDecryptor[type][r] = g.cbDecryptor[r]->currentData().toInt();
        // The count comes from the label, so a count typed through Other wins over the slider.
        d.DefaultRuns[type] = g.lblBPCRuns->text().toInt();
        d.DefaultMaxRuns[type] = g.chkMaxRuns->isChecked();
        d.DefaultMetaPrice[type] = *ReadPriceEdit(g.edtMetaItem);
        // max guards against -1, the index when no level is selected.
        d.DefaultMetaLevel[type] = std::max(0, g.cbMetaItem->currentIndex());
    }
}

// --- page 2: colours -----------------------------------------------------------------------

namespace {
// One item type on the colour page: suffix names its widgets, caption labels its row, example is
// the coloured sample label, and listEntry is its row in the sample list.
struct SColorSlot {
    const char* suffix;
    const char* caption;
    const char* example;
    const char* listEntry;
};
// Slot k is stored in TypeColor[k] by Fill and Store, so this order follows the order of that
// array.
const SColorSlot kColorSlots[12] = {
    {"T1Item", "T1 items:", "Prophecy", "Prophecy"},
    {"T2Item", "T2 items:", "Invulnerability Field II", "Invulnerability Field II"},
    {"AdvancedMaterial", "Advanced materials:", "Nanotransistors", "Nanotransistors"},
    {"T2Component", "T2 components:", "Antimatter Reactor Unit", "Antimatter Reactor Unit"},
    {"RAM", "R.A.M.:", "R.A.M.- Starship Tech", "R.A.M.- Starship Tech"},
    {"Tradegoods", "Trade goods:", "Robotics", "Robotics"},
    {"Datacore", "Datacores:", "Datacore - Electronic Engineering",
     "Datacore - Electronic Engineering"},
    {"Mineral", "Minerals:", "Tritanium", "Tritanium"},
    {"CapComponent", "Capital components:", "Capital Jump Drive", "Capital Jump Drive"},
    {"CapT2Component", "Capital T2 components:", "Capital Tungsten Carbide Armor Plate",
     "Captial Tungsten Carbide Armor Plate"},
    {"Salvage", "Salvage:", "Fried Interface Circuit", "Fried Interface Circuit"},
    {"DataInterface", "Data interfaces:", "Incognito Tuner Data Interface",
     "Incognito Tuner Data Interface"},
};
}  // namespace

TSettingsColorsPage::TSettingsColorsPage(TVexilon& core, const Platform& platform, QWidget* parent)
    : TSettingsPage(core, platform, parent) {
    auto* windows = Named(new QGroupBox(QStringLiteral("Color items in the following windows")),
                          "col_gbColorWindows");
    auto* windowsRow = new QHBoxLayout(windows);
    chkEditItems_ = Named(new QCheckBox(QStringLiteral("Edit items")), "col_chkEditItems");
    chkShowInfo_ = Named(new QCheckBox(QStringLiteral("Show info")), "col_chkShowInfo");
    chkShoppingList_ = Named(new QCheckBox(QStringLiteral("Shopping list")), "Col_chkShoppingList");
    windowsRow->addWidget(chkEditItems_);
    windowsRow->addWidget(chkShowInfo_);
    windowsRow->addWidget(chkShoppingList_);

    auto* types = Named(new QGroupBox(QStringLiteral("Item types")), "col_gbColors");
    auto* typesGrid = new QGridLayout(types);
    auto* examples = Named(new QGroupBox(QStringLiteral("Examples")), "col_gbExamples");
    auto* examplesGrid = new QGridLayout(examples);
    lstExample_ = Named(new QTreeWidget, "col_lstExample");
    lstExample_->setColumnCount(1);
    lstExample_->setHeaderLabels({QStringLiteral("Name")});
    lstExample_->setColumnWidth(0, 197);
    lstExample_->setHeaderHidden(true);
    lstExample_->setRootIsDecorated(false);
    // Slot k goes into row k of both grids and becomes top-level item k of the list, which
    // SetSlotColor relies on.
    for (int k = 0; k < 12; ++k) {
        const SColorSlot& slot = kColorSlots[k];
        const QString suffix = QLatin1String(slot.suffix);
        typesGrid->addWidget(Label(QLatin1String(slot.caption), QStringLiteral("col_lbl") + suffix),
                             k, 0);
        QLabel* link =
            LinkLabel(QStringLiteral("Change color"), QStringLiteral("col_lblchg") + suffix);
        typesGrid->addWidget(link, k, 1);
        // k is captured by value, so each link changes its own slot.
        connect(link, &QLabel::linkActivated, this, [this, k] { ChangeColorClick(k); });
        examples_[k] = Label(QLatin1String(slot.example), QStringLiteral("col_lblex") + suffix);
        examplesGrid->addWidget(examples_[k], k, 0);
        // Creating the item with the list as parent appends it as the next top-level row, in slot
        // order.
        new QTreeWidgetItem(lstExample_, QStringList{QString::fromLatin1(slot.listEntry)});
    }
    // The list spans all twelve rows in the second column, beside the sample labels.
    examplesGrid->addWidget(lstExample_, 0, 1, 12, 1);

    auto* all = Named(new QGroupBox(QStringLiteral("All types")), "col_gbColorAll");
    auto* allRow = new QHBoxLayout(all);
    allRow->addWidget(Label(QStringLiteral("All item types:"), QStringLiteral("col_lblColorAll")));
    QLabel* allLink =
        LinkLabel(QStringLiteral("Change color"), QStringLiteral("col_lblchgColorAll"));
    allRow->addWidget(allLink);
    connect(allLink, &QLabel::linkActivated, this, [this] { col_lblchgColorAllClick(); });

    auto* left = new QVBoxLayout;
    left->addWidget(types);
    left->addWidget(all);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(examples);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(windows);
    layout->addLayout(columns, 1);  // the switches keep their height
}

void TSettingsColorsPage::Fill() {
    const TColors& c = *Settings().Colors;
    chkShowInfo_->setChecked(c.ColorShowInfo);
    chkEditItems_->setChecked(c.ColorEditItems);
    chkShoppingList_->setChecked(c.ColorShoppingList);
    // Goes through SetSlotColor so the cache and both samples match the stored colours.
    for (int k = 0; k < 12; ++k) SetSlotColor(k, c.TypeColor[k]);
}

// colors_ caches the chosen colours; Store writes this cache, so a pick reaches the type colours
// only on OK.
void TSettingsColorsPage::SetSlotColor(int slot, std::int32_t color) {
    colors_[slot] = color;
    SetLabelColor(*examples_[slot], color);
    QTreeWidgetItem* item = lstExample_->topLevelItem(slot);
    // When StoredColor gives no colour, clearing the role returns the item to the list's default
    // text colour.
    if (const std::optional<QColor> shown = StoredColor(color, lstExample_->palette()))
        item->setForeground(0, *shown);
    else
        item->setData(0, Qt::ForegroundRole, QVariant());
    // Repaints the list so the new foreground shows at once.
    lstExample_->viewport()->update();
}

std::optional<std::int32_t> TSettingsColorsPage::PickColor(std::int32_t preset) {
    TColors& c = *Settings().Colors;
    std::array<std::int32_t, 16> custom{};
    // The 16 custom colours are kept as text in the settings and converted to values for the
    // picker.
    for (int k = 0; k < 16; ++k) custom[k] = TColors::CustomColorValue(c.CustomColors[k]);
    // Whatever the picker left in custom is written into the settings only when a colour was
    // chosen. This happens at once rather than in Store, so it stays even if the dialog is
    // cancelled afterwards.
    const std::optional<std::int32_t> chosen = platform_.colorPicker->pick(preset, custom);
    // The picker's custom colours belong to the store, whatever the dialog's outcome.
    if (chosen)
        for (int k = 0; k < 16; ++k) c.CustomColors[k] = TColors::CustomColorText(k, custom[k]);
    return chosen;
}

void TSettingsColorsPage::ChangeColorClick(int slot) {
    // The picker opens on the slot's current colour.
    if (const std::optional<std::int32_t> color = PickColor(colors_[slot]))
        SetSlotColor(slot, *color);
}

void TSettingsColorsPage::col_lblchgColorAllClick() {
    // The picker opens with preset 0, and its choice goes to all twelve slots.
    if (const std::optional<std::int32_t> color = PickColor(0))
        for (int k = 0; k < 12; ++k) SetSlotColor(k, *color);
}

// Writes the three window switches and the twelve cached colours.
void TSettingsColorsPage::Store() {
    TColors& c = *Settings().Colors;
    c.ColorShowInfo = chkShowInfo_->isChecked();
    c.ColorEditItems = chkEditItems_->isChecked();
    c.ColorShoppingList = chkShoppingList_->isChecked();
    for (int k = 0; k < 12; ++k) c.TypeColor[k] = colors_[k];
}

// --- page 3: the chance formula ------------------------------------------------------------

TSettingsFormulaPage::TSettingsFormulaPage(TVexilon& core, const Platform& platform,
                                           QWidget* parent)
    : TSettingsPage(core, platform, parent) {
    auto* success =
        Named(new QGroupBox(QStringLiteral("Invention Success")), "inv_gbInventionSuccess");
    auto* successGrid = new QGridLayout(success);
    // Checked means fixed chances instead of the formula; Fill and Store invert it against
    // UseFormula.
    chkFormula_ = Named(new QCheckBox(QStringLiteral(
                            "Do not use a formula for calculating success chances, but use these "
                            "values")),
                        "inv_chkFormula");
    // Spans six columns, the three label and edit pairs of the row below.
    successGrid->addWidget(chkFormula_, 0, 0, 1, 6);
    static const char* const names[3] = {"Normal", "Ship", "Rig"};
    for (int t = 0; t < 3; ++t) {
        const QString n = QLatin1String(names[t]);
        lblFixed_[t] = Label(n + QLatin1Char(':'), QStringLiteral("inv_lbl") + n);
        edtFixed_[t] = new QLineEdit;
        edtFixed_[t]->setObjectName(QStringLiteral("inv_edt") + n);
        // Type t takes columns 2t and 2t+1, so ship sits in columns 2 and 3.
        successGrid->addWidget(lblFixed_[t], 1, 2 * t);
        successGrid->addWidget(edtFixed_[t], 1, 2 * t + 1);
    }
    chkDecryptor_ = Named(new QCheckBox(QStringLiteral(
                              "However, still modify these values by decryptor chance modifiers")),
                          "inv_chkDecryptor");
    successGrid->addWidget(chkDecryptor_, 2, 0, 1, 6);

    auto* formula = Named(new QGroupBox(QStringLiteral("Success formula")), "inv_gbFormula");
    auto* grid = new QGridLayout(formula);
    auto* intro = Label(QStringLiteral("Here you can enter the formula which determines the chance "
                                       "of success for an invention job, using the following "
                                       "parameters:"),
                        QStringLiteral("inv_lblFormula"));
    intro->setWordWrap(true);
    grid->addWidget(intro, 0, 0, 1, 2);
    // Each row holds a name used in the widget names, the placeholder shown, and its description.
    static const char* const parameters[8][3] = {
        {"Base", "%Base%", "Base chance."},
        {"EncrSkill", "%EncrSkill%", "Level of the appropriate encryption skill."},
        {"Skill1", "%Skill1%", "Level of one of the science skills."},
        {"Skill2", "%Skill2%", "Level of the other science skill."},
        {"Datacore1", "%Datacore1%", "Amount of one type of datacores that is needed."},
        {"Datacore2", "%Datacore2%", "Amount of the other type of datacores needed."},
        {"Decryptor", "%Decryptor%", "Decryptor chance modifier."},
        {"Meta", "%Meta%", "Meta-item level."},
    };
    // Parameters take rows 1 to 8; the notes that follow continue at row 9.
    for (int i = 0; i < 8; ++i) {
        const QString n = QLatin1String(parameters[i][0]);
        grid->addWidget(Label(QLatin1String(parameters[i][1]), QStringLiteral("inv_lbl") + n),
                        i + 1, 0);
        grid->addWidget(Label(QLatin1String(parameters[i][2]),
                              QStringLiteral("inv_lbl") + n + QStringLiteral("Desc")),
                        i + 1, 1);
    }
    grid->addWidget(
        Label(QStringLiteral("Allowed operators: + -  * / ^"), QStringLiteral("inv_lblOperators")),
        9, 0, 1, 2);
    grid->addWidget(
        Label(
            QStringLiteral("Spaces and newlines are ignored, so they can be used for formatting."),
            QStringLiteral("inv_lblWhitespace")),
        10, 0, 1, 2);
    QLabel* important1 =
        Label(QStringLiteral("The formula does NOT know about normal operator  precedence rules!"),
              QStringLiteral("inv_lblImportant1"));
    // A style sheet colours the warning red.
    important1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    grid->addWidget(important1, 11, 0, 1, 2);
    grid->addWidget(Label(QStringLiteral("This means that the formula 2+3*6 is treated as (2+3)*6, "
                                         "and NOT 2+(3*6)!"),
                          QStringLiteral("inv_lblImportant2")),
                    12, 0, 1, 2);
    // Shows the editor's cursor position, counted in characters from the start of the text.
    lblPosition_ = Label(QStringLiteral("0"), QStringLiteral("inv_lblPosition"));
    lblPosition_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblPosition_, 13, 0, 1, 2);
    edtFormula_ = Named(new QPlainTextEdit, "inv_edtFormula");
    grid->addWidget(edtFormula_, 14, 0, 1, 2);
    QLabel* credit = LinkLabel(QStringLiteral("Default formula as the players worked it out"),
                               QStringLiteral("Label1"));
    btnReset_ = Named(new QPushButton(QStringLiteral("Reset")), "inv_btnReset");
    btnTest_ = Named(new QPushButton(QStringLiteral("Test")), "inv_btnTest");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(credit);
    buttons->addStretch();
    buttons->addWidget(btnReset_);
    buttons->addWidget(btnTest_);
    // The credit link sits on the left, and the stretch pushes the buttons to the right.
    grid->addLayout(buttons, 15, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(success);
    layout->addWidget(formula);

    connect(chkFormula_, &QCheckBox::toggled, this, &TSettingsFormulaPage::inv_chkFormulaClick);
    connect(btnReset_, &QPushButton::clicked, this, &TSettingsFormulaPage::inv_btnResetClick);
    connect(btnTest_, &QPushButton::clicked, this, &TSettingsFormulaPage::inv_btnTestClick);
    connect(edtFormula_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        lblPosition_->setText(QString::number(edtFormula_->textCursor().position()));
    });
    connect(credit, &QLabel::linkActivated, this, [this] {
        // Without a desktop service the link does nothing; an error from opening the page is
        // shown.
        if (platform_.desktop) {
            const QString error = platform_.desktop->open(kFormulaPage);
            if (!error.isEmpty()) platform_.messages->error(error);
        }
    });
}

void TSettingsFormulaPage::Fill() {
    const TSuccess& s = *Settings().Success;
    chkFormula_->setChecked(!s.UseFormula);
    // Called directly since toggled fires only on a change.
    inv_chkFormulaClick();
    for (int t = 0; t < 3; ++t) edtFixed_[t]->setText(PlainNumberText(s.FixedChance[t]));
    chkDecryptor_->setChecked(s.UseDecryptorModifier);
    edtFormula_->setPlainText(s.GetFormula());
}

void TSettingsFormulaPage::inv_chkFormulaClick() {
    const bool fixed = chkFormula_->isChecked();
    for (int t = 0; t < 3; ++t) {
        lblFixed_[t]->setEnabled(fixed);
        edtFixed_[t]->setEnabled(fixed);
    }
    chkDecryptor_->setEnabled(fixed);
    edtFormula_->setEnabled(!fixed);
    btnTest_->setEnabled(!fixed);
    btnReset_->setEnabled(!fixed);
}

void TSettingsFormulaPage::inv_btnResetClick() {
    // Only the editor text changes here.
    edtFormula_->setPlainText(DefaultFormula());
}

void TSettingsFormulaPage::inv_btnTestClick() {
    // Passes true where Check passes false, and shows whatever text SetFormula returns.
    platform_.messages->plain(Settings().Success->SetFormula(edtFormula_->toPlainText(), true));
}

bool TSettingsFormulaPage::Check() {
    // Cleared first so a formula that now parses loses an earlier mark; a non-empty message from
    // SetFormula means failure.
    PaintRed(edtFormula_, false);
    bool ok = true;
    const QString message = Settings().Success->SetFormula(edtFormula_->toPlainText(), false);
    if (!message.isEmpty()) {
        platform_.messages->error(message);
        PaintRed(edtFormula_, true);
        ok = false;
    }
    // Fixed chances are checked with no range, and also while they are disabled.
    for (QLineEdit* edit : edtFixed_) ok = CheckNumber(edit).has_value() && ok;
    return ok;
}

void TSettingsFormulaPage::Store() {
    TSuccess& s = *Settings().Success;
    // Inverted: a checked box means no formula.
    s.UseFormula = !chkFormula_->isChecked();
    for (int t = 0; t < 3; ++t) s.FixedChance[t] = *ReadSettingsNumber(edtFixed_[t]->text());
    s.UseDecryptorModifier = chkDecryptor_->isChecked();
}

// --- page 5: installations -----------------------------------------------------------------

TSettingsInstallationsPage::TSettingsInstallationsPage(TVexilon& core, const Platform& platform,
                                                       QWidget* parent)
    : TSettingsPage(core, platform, parent) {
    lstInstallations_ = Named(new QTreeWidget, "lstInstallations");
    // Four columns for name, time multiplier, material multiplier and activity, filled by Fill.
    lstInstallations_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Time"),
                                        QStringLiteral("Material"), QStringLiteral("Activity")});
    const int widths[4] = {250, 75, 75, 125};
    for (int c = 0; c < 4; ++c) lstInstallations_->setColumnWidth(c, widths[c]);
    lstInstallations_->setRootIsDecorated(false);
    // Whole rows are selected and cells cannot be edited; the list is only for picking a row.
    lstInstallations_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstInstallations_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* use =
        Named(new QPushButton(QStringLiteral("Use this installation")), "ins_btnUseInstallation");
    connect(use, &QPushButton::clicked, this,
            &TSettingsInstallationsPage::ins_btnUseInstallationClick);

    static const char* const activities[3] = {"Copy", "Invention", "Manufacture"};
    static const char* const titles[3] = {"Copy installation", "Invention installation",
                                          "Manufacturing installation"};
    static const char* const fields[4] = {"InstallationCost", "HourlyCost", "TimeModifier",
                                          "MaterialModifier"};
    static const char* const captions[4] = {
        "Installation cost:", "Cost per hour:", "Time modifier:", "Material modifier:"};
    auto* groups = new QHBoxLayout;
    for (int a = 0; a < 3; ++a) {
        auto* group = new QGroupBox(QLatin1String(titles[a]));
        group->setObjectName(QStringLiteral("ins_gb") + QLatin1String(activities[a]));
        auto* form = new QFormLayout(group);
        for (int f = 0; f < 4; ++f) {
            edits_[a][f] = new QLineEdit;
            // Names join the activity and the field, as in ins_edtCopyHourlyCost.
            edits_[a][f]->setObjectName(QStringLiteral("ins_edt") + QLatin1String(activities[a]) +
                                        QLatin1String(fields[f]));
            form->addRow(new QLabel(QLatin1String(captions[f])), edits_[a][f]);
        }
        groups->addWidget(group);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstInstallations_);
    // The use button keeps its size and sits at the right.
    layout->addWidget(use, 0, Qt::AlignRight);
    layout->addLayout(groups);
}

namespace {
// The installation values in edit order: [copy, invention, manufacture][cost, hourly,
// time, material].
std::array<std::array<double*, 4>, 3> InstallationFields(TInstallation& i) {
    // This order must match edits_, which the constructor builds from the same activity and field
    // tables.
    return {
        {{&i.CopyInstallationCost, &i.CopyHourlyCost, &i.CopyTimeModifier, &i.CopyMaterialModifier},
         {&i.InventionInstallationCost, &i.InventionHourlyCost, &i.InventionTimeModifier,
          &i.InventionMaterialModifier},
         {&i.ManufactureInstallationCost, &i.ManufactureHourlyCost, &i.ManufactureTimeModifier,
          &i.ManufactureMaterialModifier}}};
}

// A multiplier as the file holds it, with at least two decimals so that the column lines
// up (1.20, 0.65, 0.975).
QString ListMultiplier(double value) {
    // Pads to at least two decimals. Text with one digit after DecimalSep gets one zero, so 1.2
    // becomes 1.20. Text without a separator gets the separator and two zeros, so 1 becomes 1.00.
    // Longer text such as 0.975 stays as it is.
    QString text = PlainNumberText(value);
    const qsizetype point = text.indexOf(DecimalSep);
    if (point < 0) return text + DecimalSep + QStringLiteral("00");
    if (text.size() - point - 1 < 2) text += QLatin1Char('0');
    return text;
}
}  // namespace

void TSettingsInstallationsPage::Fill() {
    const auto fields = InstallationFields(*Settings().Installation);
    for (int a = 0; a < 3; ++a)
        for (int f = 0; f < 4; ++f) edits_[a][f]->setText(PlainNumberText(*fields[a][f]));
    // Cleared first so a second Fill does not duplicate rows.
    lstInstallations_->clear();
    TLocations& locations = core_.Locations();
    for (int n = 0; n < locations.count(); ++n) {
        const TLocation* location = locations.value(n);
        auto* row = new QTreeWidgetItem(
            lstInstallations_,
            {location->Name, ListMultiplier(location->TimeMultiplier),
             ListMultiplier(location->MaterialMultiplier), ActivityName(location->Activity)});
        // The row keeps its index into the locations, which the use button reads back instead of
        // the row position.
        row->setData(0, Qt::UserRole, n);
    }
}

void TSettingsInstallationsPage::ins_btnUseInstallationClick() {
    const QTreeWidgetItem* row = lstInstallations_->currentItem();
    // The current row must also be selected; a current row that was deselected is ignored.
    if (!row || !row->isSelected()) return;
    const TLocation* location = core_.Locations().value(row->data(0, Qt::UserRole).toInt());
    if (!location) return;
    int group = -1;
    // Copy maps to group 0, invention to 1 and manufacturing to 2; other activities leave the
    // fields untouched.
    switch (location->Activity) {
        case acCopying:
            group = 0;
            break;
        case acInvention:
            group = 1;
            break;
        case acManufacturing:
            group = 2;
            break;
        default:
            return;
    }
    // Index 3 is the material modifier and 2 the time modifier; the cost fields keep their values.
    edits_[group][3]->setText(PlainNumberText(location->MaterialMultiplier));
    edits_[group][2]->setText(PlainNumberText(location->TimeMultiplier));
}

bool TSettingsInstallationsPage::Check() {
    bool ok = true;
    // Every field is checked with no range, and each is painted even after an earlier failure.
    for (auto& group : edits_)
        for (QLineEdit* edit : group) ok = CheckNumber(edit).has_value() && ok;
    return ok;
}

void TSettingsInstallationsPage::Store() {
    const auto fields = InstallationFields(*Settings().Installation);
    // The dereferences rely on Check having passed.
    for (int a = 0; a < 3; ++a)
        for (int f = 0; f < 4; ++f) *fields[a][f] = *ReadSettingsNumber(edits_[a][f]->text());
}
