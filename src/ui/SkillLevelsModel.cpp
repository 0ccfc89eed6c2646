/*
 * Lists skills with an editable level column for a table view. The model clamps each level to
 * 0..kMaxLevel whether it is set per cell or for all rows at once, and SkillLevelDelegate edits it
 * with a spin box of the same range.
 */
#include "ui/SkillLevelsModel.h"

#include <QSpinBox>
#include <algorithm>

SkillLevelsModel::SkillLevelsModel(QObject* parent)
    : ListModel({QStringLiteral("Skill"), QStringLiteral("Level")}, parent) {}

Qt::ItemFlags SkillLevelsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = ListModel::flags(index);
    // Only valid cells in the level column can be edited; the name column stays read-only.
    if (index.isValid() && index.column() == kLevelColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

bool SkillLevelsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != kLevelColumn) return false;
    RuleSkill* row = MutableRowAt(index.row());
    bool ok = false;
    const int level = value.toInt(&ok);
    if (!row || !ok) return false;
    // Out-of-range input is clamped, not refused; for example, -2 is stored as 0. Non-integer
    // input or a missing row is refused.
    row->Level = std::clamp(level, 0, kMaxLevel);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void SkillLevelsModel::SetAllLevels(int level) {
    const int count = rowCount();
    for (int r = 0; r < count; ++r) MutableRowAt(r)->Level = std::clamp(level, 0, kMaxLevel);
    // One dataChanged signal covers the whole level column; with no rows, the signal is skipped
    // because index(-1, …) would be invalid.
    if (count > 0)
        emit dataChanged(index(0, kLevelColumn), index(count - 1, kLevelColumn),
                         {Qt::DisplayRole, Qt::EditRole});
}

QVariant SkillLevelsModel::Cell(const RuleSkill& row, int column, int role) const {
    if (column == kLevelColumn) {
        // The raw level serves display, editing and sorting alike, so the levels sort by number.
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == kSortRole) return row.Level;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    if (column == 0 && (role == Qt::DisplayRole || role == kSortRole)) return row.Name;
    return {};
}

QWidget* SkillLevelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
    auto* box = new QSpinBox(parent);
    // The spin box range matches the clamp in setData, so the editor cannot offer a level that the
    // model would change.
    box->setRange(0, SkillLevelsModel::kMaxLevel);
    box->setFrame(false);
    return box;
}
