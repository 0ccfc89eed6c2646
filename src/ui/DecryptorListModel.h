#pragma once
// The decryptors window's list as a table model: every decryptor race by race with its
// price and its family's modifiers, read from the decryptor whenever the view asks.

#include "catalogue/Vocabulary.h"
#include "ui/ListModel.h"

class DecryptorItem;

struct DecryptorListRow {
    RaceCode Race = raAmarr;
    DecryptorItem* Decryptor = nullptr;  // not owned
};

class DecryptorListModel : public ListModel<DecryptorListRow> {
    Q_OBJECT
public:
    static constexpr int kPriceColumn = 2;

    explicit DecryptorListModel(QObject* parent = nullptr);
    // The decryptor of a row; none outside the rows.
    DecryptorItem* DecryptorAt(int row) const;
    // The row's price changed.
    void PriceChanged(int row);

protected:
    QVariant Cell(const DecryptorListRow& row, int column, int role) const override;
};
