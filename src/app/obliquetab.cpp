#include "app/obliquetab.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>
#include <QTextEdit>

#include <QClipboard>
#include <QGuiApplication>

#include "core/command/clicommand.h"
#include "app/labelchoice.h"
#include "app/styleedit.h"

ObliqueTab::ObliqueTab(const Inputs &inputs, CodeParam &style, const LabelChoice &labels,
                       QWidget *window)
    : QObject(window), in(inputs), style(style), labels(labels), window(window)
{
    connect(in.copyButton, &QAbstractButton::clicked, this, &ObliqueTab::copyInfo);
    connect(in.clearButton, &QAbstractButton::clicked, this, &ObliqueTab::clearInfo);
    connect(in.styleButton, &QAbstractButton::clicked, this, &ObliqueTab::editStyle);
}

ObliqueLine ObliqueTab::line() const
{
    return ObliqueLine{in.startX->value(), in.startY->value(), in.endX->value(), in.endY->value(),
                       in.distance->value()};
}

qint64 ObliqueTab::runSize() const
{
    return obliquePointCount(line());
}

QStringList ObliqueTab::firstCodes() const
{
    const ObliqueLine l = line();
    return {signedLetterCode(CodePoint{l.startX, l.startY}, firstLetter(), secondLetter())};
}

CodeRun ObliqueTab::run() const
{
    return obliqueRun(line(), firstLetter(), secondLetter());
}

QStringList ObliqueTab::commandLineArguments() const
{
    return CliCommand::obliqueArguments(line(), firstLetter() + secondLetter());
}

QString ObliqueTab::firstLetter() const
{
    return in.firstLetter->currentText();
}

QString ObliqueTab::secondLetter() const
{
    return in.secondLetter->currentText();
}

void ObliqueTab::copyInfo()
{
    QGuiApplication::clipboard()->setText(in.info->toPlainText());
}

void ObliqueTab::clearInfo()
{
    in.info->clear();
}

void ObliqueTab::editStyle()
{
    editGroundStyle(style, window, labels.grid());
}
