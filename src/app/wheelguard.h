// SPDX-License-Identifier: Apache-2.0
#ifndef WHEELGUARD_H
#define WHEELGUARD_H

#include <QObject>

class QWidget;

// Spin boxes and combo boxes change their value under the mouse wheel only
// while they have keyboard focus; otherwise the wheel scrolls what holds
// them. Scrolling a panel of settings must never change one on the way.
class WheelGuard : public QObject
{
    Q_OBJECT

public:
    // Guards every spin box and combo box inside `root`.
    static void install(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelGuard(QObject *parent) : QObject(parent) {}
};

#endif // WHEELGUARD_H
