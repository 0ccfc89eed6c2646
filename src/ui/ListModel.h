#pragma once
// The shape the program's lists share: a table model over the rows a refill hands over in
// one piece (one reset, no item per cell), fixed column captions, and each cell read from
// its row under the role the view asks for. A list that sorts shows the model through a
// proxy sorting by kSortRole (SortedByValue), so that a number sorts by its value
// whatever the locale makes of its text.

#include <QAbstractTableModel>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

class QSortFilterProxyModel;

// The captions and the roles every list model answers the same way.
class ListModelBase : public QAbstractTableModel {
public:
    // The value a cell sorts by: the number for a figure, the text for a text.
    static constexpr int kSortRole = Qt::UserRole + 1;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    ListModelBase(QStringList captions, QObject* parent);
    void SetCaptions(QStringList captions) { captions_ = std::move(captions); }

private:
    QStringList captions_;
};

// A proxy that sorts `source` by kSortRole, texts without regard to case, and keeps
// rows of equal value in the source's order. It is a child of `parent`.
QSortFilterProxyModel* SortedByValue(QAbstractItemModel* source, QObject* parent);

// A list of rows of type Row; the subclass says what each cell shows. Base is
// ListModelBase or a class derived from it that adds what a kind of list shares.
template <typename Row, typename Base = ListModelBase>
class ListModel : public Base {
public:
    // The rows, in the order given, replacing the ones before.
    void SetRows(std::vector<Row> rows) {
        this->beginResetModel();
        rows_ = std::move(rows);
        this->endResetModel();
    }
    // A row put in before the row at `row` (at the end for the row count).
    void InsertRowAt(int row, Row value) {
        row = std::clamp(row, 0, static_cast<int>(rows_.size()));
        this->beginInsertRows(QModelIndex(), row, row);
        rows_.insert(rows_.begin() + row, std::move(value));
        this->endInsertRows();
    }
    // Takes out the row at `row`; nothing outside the rows.
    void RemoveRowAt(int row) {
        if (row < 0 || row >= static_cast<int>(rows_.size())) return;
        this->beginRemoveRows(QModelIndex(), row, row);
        rows_.erase(rows_.begin() + row);
        this->endRemoveRows();
    }
    const std::vector<Row>& Rows() const { return rows_; }
    // The row at a row of this model; none outside it.
    const Row* RowAt(int row) const {
        if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
        return &rows_[static_cast<std::size_t>(row)];
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        const Row* row = index.isValid() ? RowAt(index.row()) : nullptr;
        return row ? Cell(*row, index.column(), role) : QVariant();
    }

protected:
    using Base::Base;
    // What the cell of `row` in `column` holds under `role`; nothing where it holds none.
    virtual QVariant Cell(const Row& row, int column, int role) const = 0;
    // The row to change in place; the caller signals dataChanged.
    Row* MutableRowAt(int row) { return const_cast<Row*>(std::as_const(*this).RowAt(row)); }

private:
    std::vector<Row> rows_;
};
