// SPDX-License-Identifier: Apache-2.0
#include "app/wheelguard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

void WheelGuard::install(QWidget *root)
{
    auto *guard = new WheelGuard(root);
    QList<QWidget *> guarded;
    for (QAbstractSpinBox *box : root->findChildren<QAbstractSpinBox *>())
        guarded << box;
    for (QComboBox *box : root->findChildren<QComboBox *>())
        guarded << box;
    for (QWidget *w : qAsConst(guarded)) {
        // The wheel no longer hands out focus; a click or Tab does.
        if (w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(guard);
    }
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType()
        && !static_cast<QWidget *>(watched)->hasFocus()) {
        // Ignored, so it goes on to the parent (the scroll area).
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
