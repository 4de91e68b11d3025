#include "longrun.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <algorithm>

LongRun::LongRun(QWidget *window, const QString &label, const QString &cancelText, int total)
    : window(window), label(label), cancelText(cancelText), total(total)
{
    clock.start();
}

LongRun::~LongRun()
{
    delete dialog;
}

void LongRun::setDone(int count)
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

void LongRun::showIfDue()
{
    if (total < minimumItems || !window)
        return;
    const qint64 elapsed = clock.elapsed();
    const bool longSoFar = elapsed >= showAfterMs;
    const bool longEstimate = elapsed >= estimateAfterMs
        && elapsed * total / std::max(done, 1) >= showAfterMs + estimateAfterMs;
    if (!longSoFar && !longEstimate)
        return;
    dialog = new QProgressDialog(label.arg(done).arg(total), cancelText, 0, total, window);
    dialog->setWindowTitle(window->windowTitle());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumDuration(0);
    // The Cancel button, closing the dialog and Esc all stop the run.
    QObject::connect(dialog, &QProgressDialog::canceled, [this] { wasCancelled = true; });
    QObject::connect(dialog, &QDialog::rejected, [this] { wasCancelled = true; });
    dialog->setValue(done);
    dialog->show();
    sinceUpdate.start();
}

void LongRun::wait(int ms)
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    QCoreApplication::processEvents(dialog ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
                                           : QEventLoop::ExcludeUserInputEvents
                                                 | QEventLoop::WaitForMoreEvents);
}
