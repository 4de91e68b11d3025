// SPDX-License-Identifier: Apache-2.0
#ifndef MODECHOICE_H
#define MODECHOICE_H

#include <QObject>
#include <QString>
#include <QStringList>

#include "core/values/placement.h"
#include "core/values/runrequest.h"

class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QWidget;

// The single / CSV / step choice of the ground and rack tabs: three checkable
// group boxes of which at most one is checked, the value typed for the single
// mode, and the CSV mode's file with its load button and template link. The
// CSV mode reads the file last chosen, not what is typed into its line edit.
class ModeChoice : public QObject
{
    Q_OBJECT

public:
    enum Mode { NoMode, Single, Csv, Step };

    // One tab's widgets, from the form.
    struct Widgets
    {
        QGroupBox *singleBox = nullptr;
        QGroupBox *csvBox = nullptr;
        QGroupBox *stepBox = nullptr;
        QLineEdit *valueEdit = nullptr;
        QLineEdit *csvPathEdit = nullptr;
        QAbstractButton *loadCsvButton = nullptr;
        QAbstractButton *templateLink = nullptr;
    };
    // What the tab's values are: how they are placed, what the template holds.
    struct Kind
    {
        PlacementMode single = PlacementMode::Unknown;
        PlacementMode csv = PlacementMode::Unknown;
        QStringList templateCodes;
    };

    // Opens on the single mode. Dialogs and boxes come up over `window`.
    // Held by its tab as a member, so it takes no parent.
    ModeChoice(const Widgets &widgets, const Kind &kind, QWidget *window);

    // The checked mode's box, looked at in the order single, CSV, step.
    Mode mode() const;
    // Checks `mode`'s box alone (NoMode: none), as a click on a title leaves them.
    void select(Mode mode);

    QString singleValue() const;
    PlacementMode valueMode() const { return kind.single; }

    // Empty until a file is chosen, and again after a cancelled choice.
    QString csvPath() const { return chosenCsv; }
    PlacementMode csvMode() const { return kind.csv; }
    // Takes `path` as the CSV mode's file and shows it in the line edit.
    void useCsvFile(const QString &path);
    // A run asked for without a file: the warning; the typed text goes.
    void refuseMissingCsvFile();

    // The tool's arguments for the CSV mode, otherwise for the typed value.
    // The single or CSV mode's run (the single value also with no mode
    // checked, as the command line shows it); empty in the step mode.
    RunRequest request() const;

    // The warning for a CSV file that cannot be opened.
    static void warnCsvNotOpened(QWidget *window);

private:
    void singleClicked(bool checked);
    void csvClicked(bool checked);
    void stepClicked(bool checked);
    void chooseCsvFile();
    void saveTemplate();

    const Widgets widgets;
    const Kind kind;
    QWidget *const window;
    QString chosenCsv;
};

#endif // MODECHOICE_H
