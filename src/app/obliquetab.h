// SPDX-License-Identifier: Apache-2.0
#ifndef OBLIQUETAB_H
#define OBLIQUETAB_H

#include <QObject>
#include <QStringList>

#include "core/values/codevalues.h"
#include "app/runtab.h"

struct CodeParam;
class LabelChoice;
class QAbstractButton;
class QComboBox;
class QSpinBox;
class QTextEdit;
class QWidget;


// The oblique tab: the line, its code distance and letters, the copy and
// clear buttons of its information box, and its parameter button, which
// edits `style` (the ground record). Every value is read from the form when
// asked for.
class ObliqueTab : public QObject, public RunTab
{
    Q_OBJECT

public:
    // The tab's own widgets, from the form.
    struct Inputs
    {
        QSpinBox *startX = nullptr, *startY = nullptr, *endX = nullptr, *endY = nullptr;
        QSpinBox *distance = nullptr;
        QComboBox *firstLetter = nullptr, *secondLetter = nullptr;
        QTextEdit *info = nullptr;   // the run's log, to copy or clear
        QAbstractButton *copyButton = nullptr, *clearButton = nullptr, *styleButton = nullptr;
    };

    ObliqueTab(const Inputs &inputs, CodeParam &style, const LabelChoice &labels, QWidget *window);

    ObliqueLine line() const;

    RunRequest request() const override;
    // Every point of the last run, also those not kept, once it ended.
    void showRunInfo(const QStringList &codes);

private:
    QString firstLetter() const;
    QString secondLetter() const;
    void copyInfo();
    void clearInfo();
    void editStyle();

    const Inputs in;
    CodeParam &style;
    const LabelChoice &labels;   // the style dialog tells what the labels print
    QWidget *const window;
};

#endif // OBLIQUETAB_H
