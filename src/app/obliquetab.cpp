// SPDX-License-Identifier: Apache-2.0
#include "app/obliquetab.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>
#include <QTextEdit>

#include <QClipboard>
#include <QGuiApplication>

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

RunRequest ObliqueTab::request() const
{
    RunRequest r;
    r.mode = PlacementMode::Oblique;
    r.line = line();
    r.letters = firstLetter() + secondLetter();
    return r;
}

void ObliqueTab::showRunInfo(const QStringList &codes)
{
    in.info->setPlainText(codes.join(QLatin1Char('\n')));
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
