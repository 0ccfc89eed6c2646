/*
 * Lets the user set a colour for each of twelve item types, shown on example labels and in an
 * example list, and choose which windows use type colours. Fill loads the store into the page, the
 * link labels open the colour picker through PickColor, and Store writes the edited colours back.
 * Until Store runs, edits live only in colors_. Index k means the same type in kListEntries,
 * examples_, the link labels, colors_ and TypeColor.
 */
#include "ui/SettingsColorsPage.h"

#include "platform/ColorPicker.h"
#include "settings/UserSettings.h"
#include "ui/ColorExamplesModel.h"
#include "ui/TypeColor.h"
#include "ui_SettingsColorsPage.h"

namespace {
// The list's names, one a type; the capital plate keeps its old misspelling.
const char* const kListEntries[12] = {"Prophecy",
                                      "Invulnerability Field II",
                                      "Nanotransistors",
                                      "Antimatter Reactor Unit",
                                      "R.A.M.- Starship Tech",
                                      "Robotics",
                                      "Datacore - Electronic Engineering",
                                      "Tritanium",
                                      "Capital Jump Drive",
                                      "Captial Tungsten Carbide Armor Plate",
                                      "Fried Interface Circuit",
                                      "Incognito Tuner Data Interface"};
}  // namespace

SettingsColorsPage::SettingsColorsPage(Vexilon& core, const Platform& platform, QWidget* parent)
    : SettingsPage(core, platform, parent), ui(std::make_unique<Ui::SettingsColorsPage>()) {
    ui->setupUi(this);
    QStringList names;
    // The names become the example model's rows in order, so row k is shown in slot k's colour.
    for (const char* name : kListEntries) names << QString::fromLatin1(name);
    examplesModel_ = new ColorExamplesModel(names, this);
    ui->col_lstExample->setModel(examplesModel_);
    ui->col_lstExample->setHeaderHidden(true);
    ui->col_lstExample->setColumnWidth(0, 197);

    // examples_ and the links below must keep the order of kListEntries, since slot k indexes all
    // three.
    examples_ = {ui->col_lblexT1Item,         ui->col_lblexT2Item,  ui->col_lblexAdvancedMaterial,
                 ui->col_lblexT2Component,    ui->col_lblexRAM,     ui->col_lblexTradegoods,
                 ui->col_lblexDatacore,       ui->col_lblexMineral, ui->col_lblexCapComponent,
                 ui->col_lblexCapT2Component, ui->col_lblexSalvage, ui->col_lblexDataInterface};
    const std::array<QLabel*, 12> links = {
        ui->col_lblchgT1Item,         ui->col_lblchgT2Item,  ui->col_lblchgAdvancedMaterial,
        ui->col_lblchgT2Component,    ui->col_lblchgRAM,     ui->col_lblchgTradegoods,
        ui->col_lblchgDatacore,       ui->col_lblchgMineral, ui->col_lblchgCapComponent,
        ui->col_lblchgCapT2Component, ui->col_lblchgSalvage, ui->col_lblchgDataInterface};
    for (int k = 0; k < 12; ++k)
        connect(links[k], &QLabel::linkActivated, this, [this, k] { pickSlotColor(k); });
    connect(ui->col_lblchgColorAll, &QLabel::linkActivated, this, [this] { pickColorForAll(); });
}

SettingsColorsPage::~SettingsColorsPage() = default;

void SettingsColorsPage::Fill() {
    const ColorSettings& c = *Settings().Colors;
    ui->col_chkShowInfo->setChecked(c.ColorShowInfo);
    ui->col_chkEditItems->setChecked(c.ColorEditItems);
    ui->Col_chkShoppingList->setChecked(c.ColorShoppingList);
    // Goes through SetSlotColor so the example label and list row are repainted along with
    // colors_.
    for (int k = 0; k < 12; ++k) SetSlotColor(k, c.TypeColor[k]);
}

void SettingsColorsPage::SetSlotColor(int slot, std::int32_t color) {
    colors_[slot] = color;
    // The label takes the raw value; the list row takes it converted by StoredColor against the
    // list's palette.
    SetLabelColor(*examples_[slot], color);
    examplesModel_->SetColor(slot, StoredColor(color, ui->col_lstExample->palette()));
}

std::optional<std::int32_t> SettingsColorsPage::PickColor(std::int32_t preset) {
    ColorSettings& c = *Settings().Colors;
    std::array<std::int32_t, 16> custom{};
    // The store keeps the 16 custom colours as text; they are converted to values for the picker
    // and, after a confirmed choice, written back as text together with their index.
    for (int k = 0; k < 16; ++k) custom[k] = ColorSettings::CustomColorValue(c.CustomColors[k]);
    const std::optional<std::int32_t> chosen = platform_.colorPicker->pick(preset, custom);
    // The picker's custom colours belong to the store, whatever the dialog's outcome.
    if (chosen)
        for (int k = 0; k < 16; ++k)
            c.CustomColors[k] = ColorSettings::CustomColorText(k, custom[k]);
    return chosen;
}

void SettingsColorsPage::pickSlotColor(int slot) {
    if (const std::optional<std::int32_t> color = PickColor(colors_[slot]))
        SetSlotColor(slot, *color);
}

void SettingsColorsPage::pickColorForAll() {
    // The picker opens preset to 0, and one confirmed colour goes to all twelve slots.
    if (const std::optional<std::int32_t> color = PickColor(0))
        for (int k = 0; k < 12; ++k) SetSlotColor(k, *color);
}

void SettingsColorsPage::Store() {
    ColorSettings& c = *Settings().Colors;
    c.ColorShowInfo = ui->col_chkShowInfo->isChecked();
    c.ColorEditItems = ui->col_chkEditItems->isChecked();
    c.ColorShoppingList = ui->Col_chkShoppingList->isChecked();
    // Only here do the edited colours reach the store.
    for (int k = 0; k < 12; ++k) c.TypeColor[k] = colors_[k];
}
