#ifndef LONGRUN_H
#define LONGRUN_H

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// Keeps the window alive while a long job works on other threads: the caller
// lets the event loop run in short turns, and once the job turns out long a
// window-modal progress dialog shows the count done of the total with a
// Cancel button. Until it shows, user input waits, as it would for a job on
// the event loop's own thread, so nothing can be started twice.
class LongRun
{
public:
    // `label` holds %1 for the count done and %2 for the total.
    LongRun(QWidget *window, const QString &label, const QString &cancelText, int total);
    ~LongRun();

    LongRun(const LongRun &) = delete;
    LongRun &operator=(const LongRun &) = delete;

    void setDone(int done);
    bool cancelled() const { return wasCancelled; }

    // Runs the event loop until an event came or `ms` passed.
    void wait(int ms);

    // Runs are only worth a dialog from this many items.
    static constexpr int minimumItems = 50;
    // Shown once a run has lasted this long, or sooner when it is estimated to.
    static constexpr int showAfterMs = 1000;
    static constexpr int estimateAfterMs = 200;
    static constexpr int updateMs = 100;

private:
    void showIfDue();

    QPointer<QWidget> window;
    QString label;
    QString cancelText;
    int total;
    int done = 0;
    bool wasCancelled = false;
    QElapsedTimer clock;
    QElapsedTimer sinceUpdate;
    QProgressDialog *dialog = nullptr;
};

#endif // LONGRUN_H
