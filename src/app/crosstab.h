#ifndef CROSSTAB_H
#define CROSSTAB_H

#include <QObject>
#include <QStringList>

#include "core/values/codevalues.h"

struct CodeParam;
class LabelChoice;
class QWidget;

QT_BEGIN_NAMESPACE
namespace Ui { class Widget; }
QT_END_NAMESPACE

// The cross tab: centre, distance, angle and letters of the five codes, and
// its parameter button, which edits `style` (the ground record). Every value
// is read from the form when asked for.
class CrossTab : public QObject
{
    Q_OBJECT

public:
    CrossTab(Ui::Widget *ui, CodeParam &style, const LabelChoice &labels, QWidget *window);

    // Always crossCodeCount values: small enough to need no question first.
    CodeRun run() const;

    QStringList commandLineArguments() const;

private:
    void editStyle();

    Ui::Widget *const ui;
    CodeParam &style;
    const LabelChoice &labels;   // the style dialog tells what the labels print
    QWidget *const window;
};

#endif // CROSSTAB_H
