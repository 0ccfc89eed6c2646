#pragma once
// Controls a window makes in code come after its form's own in the tab order; this puts
// the given ones at the end of it in the order given.

#include <QList>
#include <QWidget>

inline void AppendToTabOrder(QWidget* window, const QList<QWidget*>& widgets) {
    // Qt leaves the order as it is when the control to follow is the window's last: a
    // stand-in at the end keeps every control in question before it.
    QWidget end(window);
    end.setFocusPolicy(Qt::TabFocus);
    for (QWidget* widget : widgets) {
        // Only a control that takes focus can be followed.
        QWidget* last = end.previousInFocusChain();
        while (last != window && last->focusPolicy() == Qt::NoFocus)
            last = last->previousInFocusChain();
        if (last != window && last != widget) QWidget::setTabOrder(last, widget);
    }
}
