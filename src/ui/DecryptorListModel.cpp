/*
 * Serves the decryptors window's table: each row pairs a race with a decryptor, and Cell builds
 * every shown text from that decryptor at the moment the view asks, so a changed price only needs
 * PriceChanged to make the view redraw that cell.
 */
#include "ui/DecryptorListModel.h"

#include "catalogue/DecryptorItem.h"
#include "catalogue/PlainNumber.h"

namespace {
// The order must match the header names passed to ListModel and the header's kPriceColumn: coPrice
// is 2 here.
enum TColumn { coRace, coName, coPrice, coChance, coME, coPE, coRuns };
}  // namespace

DecryptorListModel::DecryptorListModel(QObject* parent)
    : ListModel({QStringLiteral("Race"), QStringLiteral("Name"), QStringLiteral("Price"),
                 QStringLiteral("Chance"), QStringLiteral("ME"), QStringLiteral("PE"),
                 QStringLiteral("Runs")},
                parent) {}

DecryptorItem* DecryptorListModel::DecryptorAt(int row) const {
    const DecryptorListRow* at = RowAt(row);
    // A row outside the list gives no decryptor; the dialogs' handlers rely on this for an invalid
    // current index, whose row is -1.
    return at ? at->Decryptor : nullptr;
}

void DecryptorListModel::PriceChanged(int row) {
    const QModelIndex price = index(row, kPriceColumn);
    // Only the display text of the price cell is redrawn; the other columns do not depend on the
    // price.
    emit dataChanged(price, price, {Qt::DisplayRole});
}

QVariant DecryptorListModel::Cell(const DecryptorListRow& row, int column, int role) const {
    static const char* const kRaces[] = {"Amarr", "Caldari", "Gallente", "Minmatar"};
    const DecryptorItem* d = row.Decryptor;
    // Only display texts are given, and a row without a decryptor shows no text in any column.
    if (role != Qt::DisplayRole || !d) return {};
    switch (column) {
        case coRace:
            // A race code above raMinmatar shows as empty text.
            return row.Race <= raMinmatar ? QString::fromLatin1(kRaces[row.Race]) : QString();
        case coName:
            return d->Name;
        case coPrice:
            return MoneyText(d->Price);
        case coChance:
            return PlainNumberText(d->Probability());
        case coME:
            return QString::number(d->ME());
        case coPE:
            return QString::number(d->PE());
        case coRuns:
            return QString::number(d->Runs());
        default:
            return {};
    }
}
