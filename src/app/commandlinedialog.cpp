// SPDX-License-Identifier: Apache-2.0
#include "app/commandlinedialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

CommandLineDialog::CommandLineDialog(const QString &command, const QString &about, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("Widget", "命令行"));
    auto *layout = new QVBoxLayout(this);
    auto *explanation = new QLabel(
        QCoreApplication::translate("Widget", "与当前页、方式和参数相同的命令行（已复制到剪贴板）："), this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    field = new QLineEdit(command, this);
    field->setObjectName(QStringLiteral("lineEditCommand"));
    field->setReadOnly(true);
    field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // As wide as the command where the screen allows; longer ones scroll.
    const QFontMetrics metrics(field->font());
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    field->setMinimumWidth(std::min(widest, metrics.horizontalAdvance(command) + 24));
    layout->addWidget(field);

    auto *aboutLabel = new QLabel(about, this);
    aboutLabel->setObjectName(QStringLiteral("labelCommandAbout"));
    aboutLabel->setWordWrap(true);
    layout->addWidget(aboutLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton *copyButton =
        buttons->addButton(QCoreApplication::translate("Widget", "复制"), QDialogButtonBox::ActionRole);
    copyButton->setObjectName(QStringLiteral("pushButtonCopyCommand"));
    connect(copyButton, &QPushButton::clicked, this, &CommandLineDialog::copy);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    copy();
}

void CommandLineDialog::copy()
{
    QGuiApplication::clipboard()->setText(field->text());
    // Selected back to the start, so the field shows the command's beginning.
    field->setSelection(field->text().size(), -field->text().size());
}
