/*
 * Edits the default invention settings for normal, ship and rig blueprints: the decryptor per
 * race, the meta item level and price, and the copy runs or maximum runs. Each type's widgets are
 * gathered into a Group in groups_, indexed by type, so Fill, Check and Store treat the types
 * alike. When the rules do not tie decryptors to race, each type shows only one decryptor box, and
 * its choice is stored for all four races.
 */
#include "ui/SettingsDefaultsPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "catalogue/DecryptorItem.h"
#include "catalogue/PlainNumber.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "platform/Prompt.h"
#include "settings/UserSettings.h"
#include "ui/PriceBox.h"
#include "ui_SettingsDefaultsPage.h"

namespace {
// The race order of the decryptor combo boxes.
constexpr RaceCode kRaces[4] = {raAmarr, raCaldari, raGallente, raMinmatar};
}  // namespace

SettingsDefaultsPage::SettingsDefaultsPage(Vexilon& core, const Platform& platform, QWidget* parent)
    : SettingsPage(core, platform, parent), ui(std::make_unique<Ui::SettingsDefaultsPage>()) {
    ui->setupUi(this);
    groups_[ivNormal] = {{ui->def_nor_cbAmarr, ui->def_nor_cbCaldari, ui->def_nor_cbGallente,
                          ui->def_nor_cbMinmatar},
                         ui->def_nor_gbMetaItem,
                         ui->def_nor_edtMetaItem,
                         ui->def_nor_cbMetaItem,
                         ui->def_nor_tbCopy,
                         ui->def_nor_lblBPCRuns,
                         ui->def_nor_btnCopy,
                         ui->def_nor_chkMaxRuns};
    groups_[ivShip] = {{ui->def_ship_cbAmarr, ui->def_ship_cbCaldari, ui->def_ship_cbGallente,
                        ui->def_ship_cbMinmatar},
                       ui->def_ship_gbMetaItem,
                       ui->def_ship_edtMetaItem,
                       ui->def_ship_cbMetaitem,
                       ui->def_ship_tbCopy,
                       ui->def_ship_lblBPCRuns,
                       ui->def_ship_btnCopy,
                       ui->def_ship_chkMaxRuns};
    groups_[ivRig] = {{ui->def_rig_cbAmarr, ui->def_rig_cbCaldari, ui->def_rig_cbGallente,
                       ui->def_rig_cbMinmatar},
                      ui->def_rig_gbMetaItem,
                      ui->def_rig_edtMetaItem,
                      ui->def_rig_cbMetaItem,
                      ui->def_rig_tbCopy,
                      ui->def_rig_lblBPCRuns,
                      ui->def_rig_btnCopy,
                      ui->def_rig_chkMaxRuns};
    // With race-free decryptors, the other three race rows are hidden and the first box is
    // relabelled; decryptorBoxes_ = 1 makes Fill and Store use only box 0.
    if (!core_.Rules().DecryptorsByRace()) {
        decryptorBoxes_ = 1;
        for (const Group& g : groups_) {
            auto* rows = qobject_cast<QFormLayout*>(g.cbDecryptor[0]->parentWidget()->layout());
            for (int r = 1; r < 4; ++r) rows->setRowVisible(g.cbDecryptor[r], false);
            if (auto* label = qobject_cast<QLabel*>(rows->labelForField(g.cbDecryptor[0])))
                label->setText(QStringLiteral("Any race:"));
        }
    }
    // The meta item groups appear only when the rules use meta items.
    for (const Group& g : groups_) g.gbMetaItem->setVisible(core_.Rules().UsesMetaItems());
    for (int type = ivNormal; type <= ivRig; ++type) {
        const Group& g = groups_[type];
        // Moving the slider shows its position in the runs label, which Store reads back.
        connect(g.tbCopy, &QSlider::valueChanged, this, [label = g.lblBPCRuns](int position) {
            label->setText(QString::number(position));
        });
        // type is captured by value, so each group's button and checkbox act on their own type.
        connect(g.btnCopy, &QPushButton::clicked, this, [this, type] { askDefaultRuns(type); });
        connect(g.chkMaxRuns, &QCheckBox::toggled, this, [this, type] { updateRunsEnabled(type); });
    }
}

SettingsDefaultsPage::~SettingsDefaultsPage() = default;

void SettingsDefaultsPage::Fill() {
    const InventionDefaults& d = *Settings().Defaults;
    for (int type = ivNormal; type <= ivRig; ++type) {
        Group& g = groups_[type];
        for (int r = 0; r < decryptorBoxes_; ++r) {
            QComboBox* combo = g.cbDecryptor[r];
            // Each Fill clears and refills the combo, so repeated calls don't accumulate entries;
            // None carries -1 as its data.
            combo->clear();
            combo->addItem(QStringLiteral("None"), -1);
            // A single box lists the decryptors for raNone; otherwise box r lists those of
            // kRaces[r].
            const RaceCode race = decryptorBoxes_ == 1 ? raNone : kRaces[r];
            for (const DecryptorItem* decryptor : core_.UsableDecryptors(race))
                combo->addItem(decryptor->Name, decryptor->TypeID);
            const int index = combo->findData(d.DefaultDecryptor[type][r]);
            // A stored TypeID missing from the list gives -1 from findData and falls back to None
            // at index 0.
            combo->setCurrentIndex(index > 0 ? index : 0);
        }
        // Stored meta levels outside 0 to 4 are clamped: 7 selects index 4, and -2 selects index
        // 0.
        g.cbMetaItem->setCurrentIndex(std::clamp(d.DefaultMetaLevel[type], 0, 4));
        g.edtMetaItem->setText(PlainNumberText(d.DefaultMetaPrice[type]));
        g.tbCopy->setValue(d.DefaultRuns[type]);
        g.lblBPCRuns->setText(QString::number(d.DefaultRuns[type]));
        g.chkMaxRuns->setChecked(d.DefaultMaxRuns[type]);
        // setChecked emits toggled only on a change, so the enabled state is set explicitly here.
        updateRunsEnabled(type);
    }
}

void SettingsDefaultsPage::askDefaultRuns(int type) {
    // kinds is indexed by the type value itself, so ivNormal, ivShip and ivRig are expected to be
    // 0, 1 and 2.
    static const char* const kinds[3] = {"normal", "ship", "rig"};
    const QString prompt = QStringLiteral("How many runs should a %1 BPC have by default?")
                               .arg(QLatin1String(kinds[type]));
    QLabel* label = groups_[type].lblBPCRuns;
    QString text = label->text();
    for (;;) {
        const std::optional<QString> answer =
            platform_.prompt->input(QStringLiteral("Vexilon - Defaults"), prompt, text);
        // Cancel leaves the runs label unchanged.
        if (!answer) return;
        bool ok = false;
        // Surrounding spaces are trimmed, so " 12 " gives 12, while "12x" fails and is offered
        // again as the prefilled text.
        const int runs = answer->trimmed().toInt(&ok);
        if (ok) {
            label->setText(QString::number(runs));
            return;
        }
        text = *answer;
    }
}

void SettingsDefaultsPage::updateRunsEnabled(int type) {
    Group& g = groups_[type];
    // Maximum runs disables the slider, the prompt button and the label together.
    const bool on = !g.chkMaxRuns->isChecked();
    g.tbCopy->setEnabled(on);
    g.btnCopy->setEnabled(on);
    g.lblBPCRuns->setEnabled(on);
}

bool SettingsDefaultsPage::Check() {
    bool ok = true;
    // ok stands last in the &&, so every group's price is checked even after one fails.
    for (Group& g : groups_) ok = CheckPrice(g.edtMetaItem).has_value() && ok;
    return ok;
}

void SettingsDefaultsPage::Store() {
    InventionDefaults& d = *Settings().Defaults;
    for (int type = ivNormal; type <= ivRig; ++type) {
        const Group& g = groups_[type];
        for (int r = 0; r < 4; ++r)
            d.DefaultDecryptor[type][r] =
                g.cbDecryptor[std::min(r, decryptorBoxes_ - 1)]->currentData().toInt();
        // Runs come from the label text, which both the slider and the prompt set.
        d.DefaultRuns[type] = g.lblBPCRuns->text().toInt();
        d.DefaultMaxRuns[type] = g.chkMaxRuns->isChecked();
        // Dereferenced without a test, so Store expects Check to have accepted every price.
        d.DefaultMetaPrice[type] = *ReadPriceEdit(g.edtMetaItem);
        // An empty selection (-1) is stored as level 0.
        d.DefaultMetaLevel[type] = std::max(0, g.cbMetaItem->currentIndex());
    }
}
