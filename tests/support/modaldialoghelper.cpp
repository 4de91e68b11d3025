// SPDX-License-Identifier: Apache-2.0
#include "modaldialoghelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>

ModalDialogHelper::ModalDialogHelper(QObject *parent) : QObject(parent)
{
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, &ModalDialogHelper::poll);
    timer.start();
}

ModalDialogHelper::~ModalDialogHelper() = default;

void ModalDialogHelper::enqueue(Answer answer)
{
    answers.append(std::move(answer));
}

void ModalDialogHelper::acceptMessageBox()
{
    pressMessageBoxButton(QMessageBox::Ok);
}

void ModalDialogHelper::pressMessageBoxButton(int standardButton)
{
    enqueue([standardButton](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            qWarning("ModalDialogHelper: expected a message box, got %s",
                     w->metaObject()->className());
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            return;
        }
        QAbstractButton *button =
            box->button(static_cast<QMessageBox::StandardButton>(standardButton));
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            button->click();
    });
}

void ModalDialogHelper::chooseFile(const QString &path)
{
    enqueue([path](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) {
            qWarning("ModalDialogHelper: expected a file dialog, got %s",
                     w->metaObject()->className());
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        // selectFile() leaves the name box alone while it has focus, which it
        // has as soon as the dialog opens: type the path as a user would.
        if (auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameEdit->setText(path);
        else
            dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

void ModalDialogHelper::chooseDirectory(const QString &path)
{
    enqueue([path](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) {
            qWarning("ModalDialogHelper: expected a directory dialog, got %s",
                     w->metaObject()->className());
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        // In directory mode the dialog returns the directory it shows;
        // selecting the path as a file would return its parent instead.
        dialog->setDirectory(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

void ModalDialogHelper::cancel()
{
    enqueue([](QWidget *w) {
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    });
}

ModalDialogHelper::Seen ModalDialogHelper::describe(QWidget *modal)
{
    Seen s;
    s.className = QString::fromLatin1(modal->metaObject()->className());
    s.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        s.className = QStringLiteral("QMessageBox");
        s.text = box->text();
        s.informative = box->informativeText();
        s.detailed = box->detailedText();
        s.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            s.buttons << button->text();
    } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        s.className = QStringLiteral("QFileDialog");
        s.directory = dialog->directory().absolutePath();
    } else {
        // Any other dialog: what it says in its labels and read-only fields.
        QStringList texts;
        for (QWidget *child : modal->findChildren<QWidget *>()) {
            if (auto *label = qobject_cast<QLabel *>(child))
                texts << label->text();
            else if (auto *field = qobject_cast<QLineEdit *>(child); field && field->isReadOnly())
                texts << field->text();
        }
        s.text = texts.join(QLatin1Char('\n'));
    }
    return s;
}

QString ModalDialogHelper::seenSummary() const
{
    QStringList parts;
    for (const Seen &s : seen)
        parts << QStringLiteral("%1[%2|%3]").arg(s.className, s.title, s.text);
    return parts.join(QStringLiteral(", "));
}

bool ModalDialogHelper::waitForSeen(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return seen.size() >= count; }, timeoutMs);
}

void ModalDialogHelper::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == lastHandled || !modal->isVisible())
        return;
    lastHandled = modal;
    seen.append(describe(modal));
    if (skipProgress && qobject_cast<QProgressDialog *>(modal))
        return;

    Answer answer;
    if (!answers.isEmpty()) {
        answer = answers.takeFirst();
    } else if (qobject_cast<QMessageBox *>(modal)) {
        auto *box = static_cast<QMessageBox *>(modal);
        answer = [box](QWidget *) {
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            if (!ok && !box->buttons().isEmpty())
                ok = box->buttons().first();
            if (ok)
                ok->click();
        };
    } else {
        answer = [](QWidget *w) {
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
        };
    }
    // Answer from the event loop the modal window runs, not from inside poll().
    QPointer<QWidget> guard(modal);
    QTimer::singleShot(0, modal, [guard, answer] {
        if (guard)
            answer(guard);
    });
}
