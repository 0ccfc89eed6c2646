#pragma once
// Small drivers for the controls of the dialogs under test.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBrush>
#include <QFont>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

// Clicks the link of a link label (the text starts at the label's left edge).
inline void ClickLink(QLabel* label) {
    ASSERT_NE(label, nullptr);
    const QPoint onText(label->fontMetrics().horizontalAdvance(QLatin1Char('R')),
                        label->height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, onText);
}

// The object names of the controls that Tab reaches in `window`, in the order it reaches
// them.
inline QStringList TabOrderNames(QWidget* window) {
    QStringList names;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) names << w->objectName();
    return names;
}

// The child of `parent` with that object name; a test failure when there is none.
template <typename T = QWidget>
T* FindNamed(const QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

inline void ClickButton(QWidget* parent, const char* name) {
    QAbstractButton* button = parent->findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The rows of a list view as it shows them (sorted where it sorts), through its model.
inline int ListRowCount(const QAbstractItemView* view) {
    return view->model()->rowCount();
}
inline int ListColumnCount(const QAbstractItemView* view) {
    return view->model()->columnCount();
}
inline QModelIndex ListCell(const QAbstractItemView* view, int row, int column = 0) {
    return view->model()->index(row, column);
}
inline QString ListText(const QAbstractItemView* view, int row, int column) {
    return ListCell(view, row, column).data().toString();
}
inline QBrush ListForeground(const QAbstractItemView* view, int row, int column) {
    return qvariant_cast<QBrush>(ListCell(view, row, column).data(Qt::ForegroundRole));
}
inline QFont ListFont(const QAbstractItemView* view, int row, int column) {
    return qvariant_cast<QFont>(ListCell(view, row, column).data(Qt::FontRole));
}
// The texts of one column, top to bottom.
inline QStringList ListColumn(const QAbstractItemView* view, int column) {
    QStringList texts;
    for (int row = 0; row < ListRowCount(view); ++row) texts << ListText(view, row, column);
    return texts;
}
inline QStringList ListCaptions(const QAbstractItemView* view) {
    QStringList captions;
    for (int column = 0; column < ListColumnCount(view); ++column)
        captions << view->model()->headerData(column, Qt::Horizontal).toString();
    return captions;
}
// The first row whose cell in the column shows the text; -1 when none does.
inline int ListRowOf(const QAbstractItemView* view, const QString& text, int column = 0) {
    for (int row = 0; row < ListRowCount(view); ++row)
        if (ListText(view, row, column) == text) return row;
    return -1;
}
// The current row; -1 when there is none.
inline int ListCurrentRow(const QAbstractItemView* view) {
    return view->currentIndex().isValid() ? view->currentIndex().row() : -1;
}
// Makes a row current (and selected), as the program does.
inline void SetListCurrentRow(QAbstractItemView* view, int row) {
    view->setCurrentIndex(ListCell(view, row));
}
// The middle of a row's first cell, scrolled into view, in viewport coordinates.
inline QPoint ListRowCenter(QAbstractItemView* view, int row) {
    view->scrollTo(ListCell(view, row));
    return view->visualRect(ListCell(view, row)).center();
}
// Clicks a row as the user does.
inline void ClickListRow(QAbstractItemView* view, int row) {
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ListCell(view, row).isValid()) << row;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, ListRowCenter(view, row));
}

// Clicks the check box of a row of a shown tick list, as the user does.
inline void ClickCheckBox(QAbstractItemView* list, int row) {
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, ListRowCount(list));
    const QModelIndex index = ListCell(list, row);
    list->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// The texts of a one-column list, top to bottom.
inline QStringList ListTexts(const QAbstractItemView* list) {
    return ListColumn(list, 0);
}

// The texts of the ticked rows of a tick list, top to bottom.
inline QStringList TickedTexts(const QAbstractItemView* list) {
    QStringList texts;
    for (int row = 0; row < ListRowCount(list); ++row)
        if (ListCell(list, row).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            texts << ListText(list, row, 0);
    return texts;
}
