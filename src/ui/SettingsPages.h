#pragma once
// The six pages of the settings dialog. Each fills its controls from the settings store,
// checks them when OK is pressed and stores them once every page passed.

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "platform/Platform.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTreeWidget;
class TApiRetrieval;
class TVexilon;
class TUserSettings;

class TSettingsPage : public QWidget {
    Q_OBJECT
public:
    TSettingsPage(TVexilon& core, const Platform& platform, QWidget* parent);
    virtual void Fill() = 0;
    // Paints failing fields red; false when one failed.
    virtual bool Check() = 0;
    virtual void Store() = 0;

protected:
    TUserSettings& Settings() const;
    // The field's number after a point became the decimal separator (written back into
    // the field); the field is painted red when it is none or outside [min, max].
    static std::optional<double> CheckNumber(QLineEdit* edit, double min, double max);
    static std::optional<double> CheckNumber(QLineEdit* edit);
    static std::optional<double> CheckPrice(QLineEdit* edit);
    static void PaintRed(QWidget* field, bool red);

    TVexilon& core_;
    Platform platform_;
};

class TSettingsSalesPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsSalesPage(TVexilon& core, const Platform& platform, QWidget* parent);
    void Fill() override;
    bool Check() override;
    void Store() override;

private slots:
    void set_chkUseSalesClick();

private:
    QCheckBox* chkUseSales_;
    QLabel* lblSalesTax_;
    QLabel* lblBrokersFee_;
    QLineEdit* edtSalesTax_;
    QLineEdit* edtBrokersFee_;
};

class TSettingsDefaultsPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsDefaultsPage(TVexilon& core, const Platform& platform, QWidget* parent);
    void Fill() override;
    bool Check() override;
    void Store() override;

private:
    struct Group {
        std::array<QComboBox*, 4> cbDecryptor;
        QLineEdit* edtMetaItem;
        QComboBox* cbMetaItem;
        QSlider* tbCopy;
        QLabel* lblBPCRuns;
        QPushButton* btnCopy;
        QCheckBox* chkMaxRuns;
    };
    QGroupBox* MakeGroup(int type);
    void btnCopyClick(int type);
    void chkMaxRunsClick(int type);
    std::array<Group, 3> groups_{};
};

class TSettingsColorsPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsColorsPage(TVexilon& core, const Platform& platform, QWidget* parent);
    void Fill() override;
    bool Check() override { return true; }
    void Store() override;

private:
    // The picker preset to `preset`; the chosen colour or none on cancel. A confirmed
    // choice hands the picker's custom colours to the store at once.
    std::optional<std::int32_t> PickColor(std::int32_t preset);
    void SetSlotColor(int slot, std::int32_t color);
    void ChangeColorClick(int slot);
    void col_lblchgColorAllClick();

    QCheckBox* chkEditItems_;
    QCheckBox* chkShowInfo_;
    QCheckBox* chkShoppingList_;
    std::array<QLabel*, 12> examples_{};
    QTreeWidget* lstExample_;
    std::array<std::int32_t, 12> colors_{};
};

class TSettingsFormulaPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsFormulaPage(TVexilon& core, const Platform& platform, QWidget* parent);
    void Fill() override;
    bool Check() override;
    void Store() override;

private slots:
    void inv_chkFormulaClick();
    void inv_btnResetClick();
    void inv_btnTestClick();

private:
    QCheckBox* chkFormula_;
    QCheckBox* chkDecryptor_;
    std::array<QLabel*, 3> lblFixed_{};
    std::array<QLineEdit*, 3> edtFixed_{};
    QPlainTextEdit* edtFormula_;
    QLabel* lblPosition_;
    QPushButton* btnReset_;
    QPushButton* btnTest_;
};

class TSettingsSkillsPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsSkillsPage(TVexilon& core, const Platform& platform, QWidget* parent);
    ~TSettingsSkillsPage() override;
    void Fill() override;
    bool Check() override { return true; }
    void Store() override;
    bool IsRetrieving() const;

private slots:
    void RetrieveCharacters();
    void RetrieveSkills();
    void CancelRetrieval();

private:
    void StartRetrieval(bool skills);
    void RetrievalFinished();

    std::array<QSpinBox*, 25> udSkills_{};  // by TSkill 1..24
    std::array<QComboBox*, 7> cbImplants_{};
    QLineEdit* edtUserID_;
    QLineEdit* edtAPIkey_;
    QComboBox* cbCharacters_;
    QPushButton* btnRetrieveCharacters_;
    QPushButton* btnRetrieveSkills_;
    QProgressBar* pbRetrieving_;
    QPushButton* btnCancelRetrieval_;
    std::unique_ptr<TApiRetrieval> retrieval_;
    bool retrievingSkills_ = false;
};

class TSettingsInstallationsPage : public TSettingsPage {
    Q_OBJECT
public:
    TSettingsInstallationsPage(TVexilon& core, const Platform& platform, QWidget* parent);
    void Fill() override;
    bool Check() override;
    void Store() override;

private slots:
    void ins_btnUseInstallationClick();

private:
    QTreeWidget* lstInstallations_;
    // [copy, invention, manufacture][installation cost, hourly cost, time, material]
    std::array<std::array<QLineEdit*, 4>, 3> edits_{};
};
