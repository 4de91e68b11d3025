// SPDX-License-Identifier: Apache-2.0
#ifndef WIDGETTESTACCESS_H
#define WIDGETTESTACCESS_H

#include "app/groundtab.h"
#include "app/modechoice.h"
#include "app/obliquetab.h"
#include "app/racktab.h"
#include "app/widget.h"
#include "windowseams.h"

// What the window tests reach that no control, text, signal or public call
// of the window gives; each with why. The tests find the controls by their
// form names (windowfield.h) and work them as an operator would
// (windowseams.h).
class WidgetTestAccess
{
public:
    explicit WidgetTestAccess(Widget &w)
        : window(w), currentImage(w.currentImage),
          currentImageName(w.currentImageName), workingCodes(w.workingCodes),
          workingPlacements(w.workingPlacements),
          canvasWidth(w.canvasWidth), canvasHeight(w.canvasHeight),
          canvasCenterX(w.canvasCenterX), canvasCenterY(w.canvasCenterY),
          pixelsPerMm(w.pixelsPerMm), groundParam(w.groundParam), rackParam(w.rackParam),
          activeParam(w.activeParam), englishSelected(w.englishSelected),
          physicalMemoryBytes(w.physicalMemoryBytes)
    {
    }

    // The progress dialog's Cancel, whether or not the dialog shows yet: it
    // comes up only once the check has run a while.
    bool cancelPrintCheck() const
    {
        if (!window.printCheckRun)
            return false;
        window.printCheckRun->cancel();
        return true;
    }

    // The command the command-line dialog shows, with the stamp a test gives
    // rather than the clock's.
    QStringList commandLineArguments(const QString &stamp) const { return window.commandLineArguments(stamp); }
    // The drawing choices a save hands its writers; no save shows them apart
    // from the files.
    void addDrawingChoices(OutputRequest &request) const { window.addDrawingChoices(request); }
    // The form's texts in the installed translator's language and the top
    // strip fitted to them, as the language button leaves them: the button
    // reads its file beside the program, which the language test owns.
    void retranslate() { window.retranslate(); }
    // The run-size question for a count no test could afford to generate.
    bool confirmRunSize(qint64 markerCount) { return window.confirmRunSize(markerCount); }
    // A CSV file taken as if chosen in the load button's file dialog, which
    // would take the dialog answers the test queues for the run itself.
    void useCsvFile(ModeTab tab, const QString &path) { modes(tab).useCsvFile(path); }
    // The file a CSV run reads: the line edit shows what is typed, not this.
    QString chosenCsvFile(ModeTab tab) const { return modes(tab).csvPath(); }
    // The rotation as the ground tab's run reads it (its pivot with no
    // pivot button checked shows nowhere).
    GridRotation groundRotation() const { return window.groundTab->rotation(); }
    // What each tab's run reads of its spin boxes; a run shows it only in
    // the markers it makes.
    StepGrid groundGrid() const { return window.groundTab->grid(); }
    RackRow rackRow() const { return window.rackTab->stepRow(); }
    ObliqueLine obliqueLine() const { return window.obliqueTab->line(); }

private:
    ModeChoice &modes(ModeTab tab) const
    {
        return tab == ModeTab::Ground ? window.groundTab->modes() : window.rackTab->modes();
    }

    Widget &window;

public:
    // The newest marker a save writes as the current one; the preview shows
    // it scaled and its name in no widget.
    QImage &currentImage;
    QString &currentImageName;
    // A run's working list and its placements, between reading and rendering.
    QStringList &workingCodes;
    MarkerPlacements &workingPlacements;
    // The marker canvas, from the style; no widget shows it.
    int &canvasWidth;
    int &canvasHeight;
    int &canvasCenterX;
    int &canvasCenterY;
    int &pixelsPerMm;
    // The style records: their dialog shows a copy only while it is open.
    CodeParam &groundParam;
    CodeParam &rackParam;
    CodeParam &activeParam;
    // The language the next click of the language button aims for; with the
    // English file missing no text shows it.
    bool &englishSelected;
    // The memory the run size bound takes the machine to have (0: unknown),
    // set to stand for machines the test does not run on.
    qint64 &physicalMemoryBytes;
};

inline WidgetTestAccess access(Widget &w) { return WidgetTestAccess(w); }
inline WidgetTestAccess access(Widget *w) { return WidgetTestAccess(*w); }

// The window's code image set, through its public model.
inline MarkerSet &setOf(Widget &w) { return w.markerSet(); }
inline MarkerSet &setOf(Widget *w) { return w->markerSet(); }
// Smart pointers to the window.
template <class Pointer>
WidgetTestAccess access(const Pointer &w) { return WidgetTestAccess(*w); }

#endif // WIDGETTESTACCESS_H
