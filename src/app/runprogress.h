// SPDX-License-Identifier: Apache-2.0
#ifndef RUNPROGRESS_H
#define RUNPROGRESS_H

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QProgressDialog;
class QWidget;

// What the operator sees of a long run: once the run turns out long, a
// window-modal progress dialog with the count done of the total and a Cancel
// button. Until it shows, input to the window is held back, as it would be
// for a job on the event loop's own thread, so nothing can be started twice;
// the event loop keeps turning, so the window paints.
class RunProgress : public QObject
{
    Q_OBJECT

public:
    // `label` holds %1 for the count done and %2 for the total. Runs of
    // fewer than `worthFrom` items never show the dialog.
    RunProgress(QWidget *window, const QString &label, const QString &cancelText, int total,
                int worthFrom = minimumItems);
    ~RunProgress() override;

    void setDone(int done);
    // For runs that learn their size once at work.
    void setTotal(int count);
    bool wasShown() const { return shown; }

    // Runs of quick items are only worth a dialog from this many.
    static constexpr int minimumItems = 50;
    // Shown once a run has lasted this long, or sooner when it is estimated to.
    static constexpr int showAfterMs = 1000;
    static constexpr int estimateAfterMs = 200;
    static constexpr int updateMs = 100;

signals:
    // Cancel, Esc or closing the dialog.
    void cancelRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showIfDue();

    QPointer<QWidget> window;
    QString label;
    QString cancelText;
    int total;
    int worthFrom;
    int done = 0;
    bool shown = false;
    QElapsedTimer clock;
    QElapsedTimer sinceUpdate;
    QTimer dueCheck;
    QPointer<QProgressDialog> dialog;
};

#endif // RUNPROGRESS_H
