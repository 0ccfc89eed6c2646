#pragma once
// The tick lists: one column of rows, each with a tick box the user clicks (or toggles
// with the space bar). A tick the user sets reaches the row at once and is reported by
// ticked(); ticks the program sets are not reported.

#include "ui/ListModel.h"

// What every tick list shares, whatever its rows.
class CheckListBase : public ListModelBase {
    Q_OBJECT
public:
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The user set the tick of a row.
    void ticked(int row, bool on);

protected:
    CheckListBase(QObject* parent);
    // Takes the tick into the row; false outside the rows.
    virtual bool SetTicked(int row, bool on) = 0;
};

// A tick list of rows of type Row, each with a `bool Ticked`; the subclass gives the
// caption of a row.
template <typename Row>
class CheckListModel : public ListModel<Row, CheckListBase> {
public:
    // Takes the ticks of rows given again, in the same order, without resetting the
    // view: its current row and scroll position stay. False (and nothing changed) when
    // the rows differ in more than their ticks.
    bool SetTicks(const std::vector<Row>& rows) {
        const std::vector<Row>& shown = this->Rows();
        if (rows.size() != shown.size()) return false;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (!SameEntry(rows[r], shown[r])) return false;
        for (std::size_t r = 0; r < rows.size(); ++r)
            this->MutableRowAt(static_cast<int>(r))->Ticked = rows[r].Ticked;
        if (!rows.empty())
            emit this->dataChanged(this->index(0, 0),
                                   this->index(static_cast<int>(rows.size()) - 1, 0),
                                   {Qt::CheckStateRole});
        return true;
    }
    // The rows, keeping the view where only the ticks differ.
    void ShowRows(std::vector<Row> rows) {
        if (!SetTicks(rows)) this->SetRows(std::move(rows));
    }

protected:
    explicit CheckListModel(QObject* parent) : ListModel<Row, CheckListBase>(parent) {}
    virtual QString Caption(const Row& row) const = 0;
    // Whether two rows show the same entry, ticks aside.
    virtual bool SameEntry(const Row& a, const Row& b) const = 0;

    QVariant Cell(const Row& row, int column, int role) const override {
        if (column != 0) return {};
        if (role == Qt::DisplayRole) return Caption(row);
        if (role == Qt::CheckStateRole) return row.Ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    bool SetTicked(int row, bool on) override {
        Row* entry = this->MutableRowAt(row);
        if (!entry) return false;
        entry->Ticked = on;
        return true;
    }
};
