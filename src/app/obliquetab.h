#ifndef OBLIQUETAB_H
#define OBLIQUETAB_H

#include <QObject>
#include <QStringList>

#include "core/values/codevalues.h"

struct CodeParam;
class LabelChoice;
class QWidget;

QT_BEGIN_NAMESPACE
namespace Ui { class Widget; }
QT_END_NAMESPACE

// The oblique tab: the line, its code distance and letters, the copy and
// clear buttons of its information box, and its parameter button, which
// edits `style` (the ground record). Every value is read from the form when
// asked for.
class ObliqueTab : public QObject
{
    Q_OBJECT

public:
    ObliqueTab(Ui::Widget *ui, CodeParam &style, const LabelChoice &labels, QWidget *window);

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

    Ui::Widget *const ui;
    CodeParam &style;
    const LabelChoice &labels;   // the style dialog tells what the labels print
    QWidget *const window;
};

#endif // OBLIQUETAB_H
