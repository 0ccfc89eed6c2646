#include "ui/SettingsSkillLevelsPage.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>

#include "core/Vexilon.h"
#include "ui/SkillLevelsModel.h"
#include "ui_SettingsSkillLevelsPage.h"

SettingsSkillLevelsPage::SettingsSkillLevelsPage(Vexilon& core, const Platform& platform,
                                                 QWidget* parent)
    : SettingsPage(core, platform, parent),
      ui(std::make_unique<Ui::SettingsSkillLevelsPage>()),
      skills_(new SkillLevelsModel(this)) {
    ui->setupUi(this);
    ui->skl_lstSkills->setModel(skills_);
    ui->skl_lstSkills->setItemDelegateForColumn(SkillLevelsModel::kLevelColumn,
                                                new SkillLevelDelegate(ui->skl_lstSkills));
    QHeaderView* header = ui->skl_lstSkills->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(SkillLevelsModel::kLevelColumn, QHeaderView::ResizeToContents);
    connect(ui->skl_btnSetAll, &QPushButton::clicked, this,
            [this] { skills_->SetAllLevels(ui->skl_udAll->value()); });
}

SettingsSkillLevelsPage::~SettingsSkillLevelsPage() = default;

void SettingsSkillLevelsPage::Fill() {
    skills_->SetRows(core_.Rules().Skills());
}

void SettingsSkillLevelsPage::Store() {
    RuleSet& rules = core_.Rules();
    for (const RuleSkill& skill : skills_->Rows()) rules.SetSkillLevel(skill.TypeID, skill.Level);
}
