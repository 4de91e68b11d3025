#ifndef OBLIQUETAB_H
#define OBLIQUETAB_H

#include <QObject>
#include <QStringList>

#include "core/values/codevalues.h"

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
class ObliqueTab : public QObject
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

    // The run: its size, its first value (to measure its style while the run
    // is not made yet) and the run.
    qint64 runSize() const;
    QStringList firstCodes() const;
    CodeRun run() const;

    QStringList commandLineArguments() const;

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
