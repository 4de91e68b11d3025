// SPDX-License-Identifier: Apache-2.0
#ifndef COMMANDLINEDIALOG_H
#define COMMANDLINEDIALOG_H

#include <QDialog>

class QLineEdit;

// The command-line tool's command for what the window would make: one line,
// unwrapped and selectable in a fixed-width field, copied to the clipboard
// as it opens and again with "Copy". `about`, below it, says what of the
// set the command makes again.
class CommandLineDialog : public QDialog
{
    Q_OBJECT

public:
    CommandLineDialog(const QString &command, const QString &about, QWidget *parent = nullptr);

private:
    void copy();

    QLineEdit *field = nullptr;
};

#endif // COMMANDLINEDIALOG_H
