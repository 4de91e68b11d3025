// SPDX-License-Identifier: Apache-2.0
#include "app/runprogress.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>

RunProgress::RunProgress(QWidget *window, const QString &label, const QString &cancelText,
                         int total, int worthFrom)
    : window(window), label(label), cancelText(cancelText), total(total), worthFrom(worthFrom)
{
    clock.start();
    // Also shows the dialog when a run makes no progress for a while.
    dueCheck.setInterval(updateMs);
    connect(&dueCheck, &QTimer::timeout, this, [this] { setDone(done); });
    dueCheck.start();
    qApp->installEventFilter(this);
}

RunProgress::~RunProgress()
{
    qApp->removeEventFilter(this);
    delete dialog;
}

bool RunProgress::eventFilter(QObject *watched, QEvent *event)
{
    // Before the dialog shows, the window takes no input; message boxes and
    // the dialog itself are windows of their own and are not held back.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        if (!dialog && window && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == window)
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void RunProgress::setDone(int count)
{
    done = count;
    if (!dialog)
        showIfDue();
    // Each update repaints the dialog; a few a second are plenty.
    if (dialog && (sinceUpdate.elapsed() >= updateMs || done >= total)) {
        sinceUpdate.restart();
        dialog->setLabelText(label.arg(done).arg(total));
        dialog->setValue(std::min(done, total));
    }
}

void RunProgress::setTotal(int count)
{
    total = count;
    if (dialog)
        dialog->setMaximum(total);
    setDone(done);
}

void RunProgress::showIfDue()
{
    if (total < worthFrom || !window || shown)
        return;
    const qint64 elapsed = clock.elapsed();
    const bool longSoFar = elapsed >= showAfterMs;
    const bool longEstimate = elapsed >= estimateAfterMs
        && elapsed * total / std::max(done, 1) >= showAfterMs + estimateAfterMs;
    if (!longSoFar && !longEstimate)
        return;
    shown = true;
    dueCheck.stop();
    dialog = new QProgressDialog(label.arg(done).arg(total), cancelText, 0, total, window);
    dialog->setWindowTitle(window->windowTitle());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumDuration(0);
    connect(dialog, &QProgressDialog::canceled, this, &RunProgress::cancelRequested);
    connect(dialog, &QDialog::rejected, this, &RunProgress::cancelRequested);
    dialog->setValue(done);
    dialog->show();
    sinceUpdate.start();
}
