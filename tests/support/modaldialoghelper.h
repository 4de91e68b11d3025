// SPDX-License-Identifier: Apache-2.0
#ifndef MODALDIALOGHELPER_H
#define MODALDIALOGHELPER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers modal windows the way an operator would. While it lives it polls for
// the active modal widget; for each new one it records what was shown and runs
// the next queued answer (or the default answer when the queue is empty:
// OK for message boxes, Cancel for everything else).
class ModalDialogHelper : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString className;   // e.g. "QMessageBox", "QFileDialog"
        QString title;       // window title
        QString text;        // message box text; other dialogs: their labels and read-only fields
        QString informative; // message box informative text (below the text)
        QString detailed;    // message box details (shown on request)
        int icon = 0;        // QMessageBox::Icon, 0 for other dialogs
        QStringList buttons; // message box button texts, in the box's order
        QString directory;   // file dialogs: the folder shown when it opened
    };

    using Answer = std::function<void(QWidget *)>;

    explicit ModalDialogHelper(QObject *parent = nullptr);
    ~ModalDialogHelper() override;

    // Queue answers, used in order for the next modal windows.
    void enqueue(Answer answer);
    void acceptMessageBox();                    // press OK (or the only button)
    void pressMessageBoxButton(int standardButton);
    void chooseFile(const QString &path);       // file dialogs: select and accept
    void chooseDirectory(const QString &path);  // directory dialogs
    void cancel();                              // reject the dialog
    // Progress dialogs are recorded but never answered, queued answers kept
    // for the windows after them (for runs whose dialog may or may not show).
    void leaveProgressDialogsAlone(bool leave = true) { skipProgress = leave; }

    QList<Seen> seen;                           // every modal window answered, in order
    // What was seen but the progress dialogs, which show or not as the
    // machine is fast or slow.
    QList<Seen> seenBesidesProgress() const
    {
        QList<Seen> out;
        for (const Seen &s : seen)
            if (s.className != QLatin1String("QProgressDialog"))
                out << s;
        return out;
    }
    int pending() const { return answers.size(); }

    // Waits until `count` modal windows have been answered (or the timeout ran out).
    bool waitForSeen(int count, int timeoutMs = 10000);

    static Seen describe(QWidget *modal);
    // "Class[title|text], ..." of everything seen, for failure messages.
    QString seenSummary() const;

private:
    void poll();

    QTimer timer;
    QList<Answer> answers;
    QPointer<QWidget> lastHandled;
    bool skipProgress = false;
};

#endif // MODALDIALOGHELPER_H
