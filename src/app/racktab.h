#ifndef RACKTAB_H
#define RACKTAB_H

#include <QObject>
#include <QStringList>

#include "core/values/codevalues.h"
#include "app/modechoice.h"

struct CodeParam;
class LabelChoice;
class QWidget;

QT_BEGIN_NAMESPACE
namespace Ui { class Widget; }
QT_END_NAMESPACE

// The rack tab's step row: plain numbers from `start`, `count` of them, `step` apart.
struct RackRow
{
    int start = 0;
    int count = 0;
    int step = 1;
};

// The rack tab: its single / CSV / step choice, the step row and its
// parameter button, which edits `style`. Every value is read from the form
// when asked for.
class RackTab : public QObject
{
    Q_OBJECT

public:
    RackTab(Ui::Widget *ui, CodeParam &style, const LabelChoice &labels, QWidget *window);

    ModeChoice &modes() { return modeChoice; }
    const ModeChoice &modes() const { return modeChoice; }

    RackRow stepRow() const;

    // The step run: its size, its first few values (to measure its style
    // while the run is not made yet) and the run.
    qint64 runSize() const;
    QStringList firstCodes() const;
    CodeRun run() const;

    // The tool's arguments for the checked mode.
    QStringList commandLineArguments() const;

private:
    void editStyle();

    Ui::Widget *const ui;
    CodeParam &style;
    const LabelChoice &labels;   // the style dialog tells what the labels print
    QWidget *const window;
    ModeChoice modeChoice;
};

#endif // RACKTAB_H
