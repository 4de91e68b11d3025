#ifndef WIDGETTESTACCESS_H
#define WIDGETTESTACCESS_H

#include <QTest>

#include "app/crosstab.h"
#include "app/groundtab.h"
#include "app/obliquetab.h"
#include "app/racktab.h"
#include "ui_widget.h"
#include "app/widget.h"

// The window's declared test seam: references to its state, its tab
// controllers and the private operations the tests call, nothing else.
// `access(w).csvCodeList` reads as the member it is; `access(w).ground` is the
// ground tab's controller (its mode choice, the values its run would read).
class WidgetTestAccess
{
public:
    explicit WidgetTestAccess(Widget &w)
        : window(w), ui(w.ui), currentImage(w.currentImage),
          currentImageName(w.currentImageName), csvCodeList(w.workingCodes),
          csvCodePlacements(w.workingPlacements),
          canvasWidth(w.canvasWidth), canvasHeight(w.canvasHeight),
          canvasCenterX(w.canvasCenterX), canvasCenterY(w.canvasCenterY),
          pixelsPerMm(w.pixelsPerMm), groundParam(w.groundParam), rackParam(w.rackParam),
          activeParam(w.activeParam), ground(*w.groundTab), rack(*w.rackTab),
          cross(*w.crossTab), oblique(*w.obliqueTab), translator(w.translator),
          englishSelected(w.englishSelected), physicalMemoryBytes(w.physicalMemoryBytes)
    {
    }

    // Generation runs and saves end on the event loop; this lets it turn
    // (modal boxes are answered meanwhile) until the window is idle again.
    bool settle(int timeoutMs = 60000) const
    {
        return QTest::qWaitFor([this] { return !window.runInProgress(); }, timeoutMs);
    }
    bool runInProgress() const { return window.runInProgress(); }
    // What the progress dialog's Cancel does, whether or not it shows yet.
    bool cancelPrintCheck() const
    {
        if (!window.printCheckRun)
            return false;
        window.printCheckRun->cancel();
        return true;
    }

    QStringList commandLineArguments(const QString &stamp) const { return window.commandLineArguments(stamp); }
    void addDrawingChoices(OutputRequest &request) const { window.addDrawingChoices(request); }
    void fitTopStrip() { window.fitTopStrip(); }
    // The form's texts in the installed translator's language and the top
    // strip fitted to them, as the language button leaves them.
    void retranslate()
    {
        window.ui->retranslateUi(&window);
        window.fitTopStrip();
    }
    bool confirmRunSize(qint64 markerCount) { return window.confirmRunSize(markerCount); }
    void on_tabWidget_currentChanged(int index) { window.on_tabWidget_currentChanged(index); }

private:
    Widget &window;

public:
    Ui::Widget *const ui;
    QImage &currentImage;
    QString &currentImageName;
    QStringList &csvCodeList;
    MarkerPlacements &csvCodePlacements;
    int &canvasWidth;
    int &canvasHeight;
    int &canvasCenterX;
    int &canvasCenterY;
    int &pixelsPerMm;
    CodeParam &groundParam;
    CodeParam &rackParam;
    CodeParam &activeParam;
    GroundTab &ground;
    RackTab &rack;
    CrossTab &cross;
    ObliqueTab &oblique;
    QTranslator &translator;
    bool &englishSelected;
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
