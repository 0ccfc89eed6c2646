#pragma once
// The skills of the settings' skill list: name and level, the level edited in place with
// a spin box of 0 to 5.

#include <QStyledItemDelegate>

#include "calc/RuleSet.h"
#include "ui/ListModel.h"

class SkillLevelsModel : public ListModel<RuleSkill> {
public:
    static constexpr int kLevelColumn = 1;
    static constexpr int kMaxLevel = 5;

    explicit SkillLevelsModel(QObject* parent);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Takes a level typed into the level column, kept within 0..5.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Every row at the level.
    void SetAllLevels(int level);

protected:
    QVariant Cell(const RuleSkill& row, int column, int role) const override;
};

// The level column's editor: a spin box of 0 to 5.
class SkillLevelDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
