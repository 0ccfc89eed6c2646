/*
 * Turns the core's shopping rows into table cells for one of three list kinds. The kind only
 * chooses the column captions handed to ListModel. Cell answers each display, sort, alignment and
 * colour request from the fields stored on the row. Column positions are fixed by TColumn, so the
 * Jobs and Manufacture lists use its first three columns and the Buy list uses all five.
 */
#include "ui/ShoppingListModel.h"

#include "catalogue/CatalogueItem.h"
#include "catalogue/Vocabulary.h"
#include "core/ShoppingListStore.h"
#include "settings/UserSettings.h"
#include "ui/TypeColor.h"

namespace {
enum TColumn { coAmount, coName, coType, coVolume, coTotalPrice };

// Manufacture breaks out of the switch to share the three default captions, which are also what
// any unlisted kind would get.
QStringList Captions(ShoppingListModel::Kind kind) {
    switch (kind) {
        case ShoppingListModel::Kind::Jobs:
            return {QStringLiteral("Amount"), QStringLiteral("Item name"),
                    QStringLiteral("Shop type")};
        case ShoppingListModel::Kind::Buy:
            return {QStringLiteral("Amount"), QStringLiteral("Item name"), QStringLiteral("Type"),
                    QStringLiteral("Volume (m\u00b3)"), QStringLiteral("Total price")};
        case ShoppingListModel::Kind::Manufacture:
            break;
    }
    return {QStringLiteral("Amount"), QStringLiteral("Item name"), QStringLiteral("Type")};
}
}  // namespace

ShoppingListModel::ShoppingListModel(Kind kind, const ColorSettings& colors,
                                     const QPalette& palette, QObject* parent)
    : ListModel(Captions(kind), parent), colors_(colors), palette_(palette) {}

ShoppingEntry* ShoppingListModel::EntryAt(int row) const {
    const ShoppingRow* at = RowAt(row);
    return at ? at->Entry : nullptr;
}

QVariant ShoppingListModel::Cell(const ShoppingRow& row, int column, int role) const {
    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case coAmount:
                    return row.AmountText;
                case coName:
                    return row.Name;
                case coType:
                    return row.Type;
                case coVolume:
                    // Volume goes through MoneyText just like the price, so both figures share one
                    // number format.
                    return MoneyText(row.Volume);
                case coTotalPrice:
                    return MoneyText(row.TotalPrice);
                default:
                    return {};
            }
        // Amount, volume and total price give their raw numbers here instead of the formatted
        // text, so they can be ordered by value; name and type fall back to their display text.
        case kSortRole:
            switch (column) {
                case coAmount:
                    return static_cast<double>(row.Amount);
                case coVolume:
                    return row.Volume;
                case coTotalPrice:
                    return row.TotalPrice;
                default:
                    return Cell(row, column, Qt::DisplayRole);
            }
        case Qt::TextAlignmentRole:
            // Only the numeric columns are right-aligned; an empty value leaves the text columns
            // at the view's default alignment.
            if (column != coAmount && column != coVolume && column != coTotalPrice) return {};
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        case Qt::ForegroundRole:
            // Returning no foreground leaves the view's default text colour. That happens when
            // shopping-list colouring is off, or when the row has no entry or the entry has no
            // item.
            if (!colors_.ColorShoppingList || !row.Entry || !row.Entry->Item) return {};
            return TypeForeground(colors_, row.Entry->Item->ItemType, palette_);
        default:
            return {};
    }
}
