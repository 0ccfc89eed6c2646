#pragma once
// Page 1 of the settings dialog: the decryptors, meta item and copy runs a new
// calculation starts with, for normal, ship and rig invention. Where the rules let every
// item use the same decryptors, each invention type has one decryptor box, stored for
// every race; where they know no meta items, the meta-item boxes are hidden.

#include <array>
#include <memory>

#include "ui/SettingsPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace Ui {
class SettingsDefaultsPage;
}

class SettingsDefaultsPage : public SettingsPage {
    Q_OBJECT
public:
    SettingsDefaultsPage(Vexilon& core, const Platform& platform, QWidget* parent);
    ~SettingsDefaultsPage() override;
    void Fill() override;
    bool Check() override;
    void Store() override;

private:
    struct Group {
        std::array<QComboBox*, 4> cbDecryptor;
        QGroupBox* gbMetaItem;
        QLineEdit* edtMetaItem;
        QComboBox* cbMetaItem;
        QSlider* tbCopy;
        QLabel* lblBPCRuns;
        QPushButton* btnCopy;
        QCheckBox* chkMaxRuns;
    };
    void askDefaultRuns(int type);
    void updateRunsEnabled(int type);

    std::unique_ptr<Ui::SettingsDefaultsPage> ui;
    std::array<Group, 3> groups_{};
    // The decryptor boxes shown per invention type: one for each race, or one for all.
    int decryptorBoxes_ = 4;
};
