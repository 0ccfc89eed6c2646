#pragma once
// Controls a window makes in code after its form's own come last in the tab order;
// this puts the given ones at the end in the order given, so that the form's controls
// can follow them.

#include <QList>
#include <QWidget>

inline void AppendToTabOrder(QWidget* window, const QList<QWidget*>& widgets) {
    for (QWidget* widget : widgets) {
        QWidget* last = window->previousInFocusChain();
        if (last != widget) QWidget::setTabOrder(last, widget);
    }
}
