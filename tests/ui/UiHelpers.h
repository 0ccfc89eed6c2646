#pragma once
// Small drivers for the controls of the dialogs under test.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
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

inline void ClickButton(QWidget* parent, const char* name) {
    QAbstractButton* button = parent->findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the check box of a row of a shown tick list, as the user does.
inline void ClickCheckBox(QListWidget* list, int row) {
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->count());
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

inline QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

inline QStringList TickedTexts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() == Qt::Checked) texts << list->item(row)->text();
    return texts;
}
