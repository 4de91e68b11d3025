#ifndef WIDGETTESTACCESS_H
#define WIDGETTESTACCESS_H

#include <QTest>

#include "ui_widget.h"
#include "widget.h"

// The window's declared test seam: references to its state and the private
// operations the tests call, nothing else. `access(w).codeImages` reads as
// the member it is.
class WidgetTestAccess
{
public:
    explicit WidgetTestAccess(Widget &w)
        : window(w), ui(w.ui), currentImage(w.currentImage),
          currentImageName(w.currentImageName), codeImages(w.codeImages),
          codeImageNames(w.codeImageNames), csvCodeList(w.csvCodeList),
          codePlacements(w.codePlacements), csvCodePlacements(w.csvCodePlacements),
          canvasWidth(w.canvasWidth), canvasHeight(w.canvasHeight),
          canvasCenterX(w.canvasCenterX), canvasCenterY(w.canvasCenterY),
          pixelsPerMm(w.pixelsPerMm), groundParam(w.groundParam), rackParam(w.rackParam),
          activeParam(w.activeParam), downXCount(w.downXCount), downYCount(w.downYCount),
          downXStep(w.downXStep), downYStep(w.downYStep), downXStart(w.downXStart),
          downYStart(w.downYStart), rotateEnabled(w.rotateEnabled),
          rotateAngle(w.rotateAngle), upXCount(w.upXCount), upXStep(w.upXStep),
          upXStart(w.upXStart), rotatePoint(w.rotatePoint), obliqueStartX(w.obliqueStartX),
          obliqueStartY(w.obliqueStartY), obliqueEndX(w.obliqueEndX),
          obliqueEndY(w.obliqueEndY), obliqueCodeDistance(w.obliqueCodeDistance),
          csvPath(w.csvPath), csvPathRack(w.csvPathRack), translator(w.translator),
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

    QStringList commandLineArguments() const { return window.commandLineArguments(); }
    bool confirmRunSize(qint64 markerCount) { return window.confirmRunSize(markerCount); }
    void on_gBoxSingleGCode_clicked(bool c) { window.on_gBoxSingleGCode_clicked(c); }
    void on_gBoxFileWayBatchGCode_clicked(bool c) { window.on_gBoxFileWayBatchGCode_clicked(c); }
    void on_gBoxStepWayBatchGCode_clicked(bool c) { window.on_gBoxStepWayBatchGCode_clicked(c); }
    void on_gBoxSingleRCode_clicked(bool c) { window.on_gBoxSingleRCode_clicked(c); }
    void on_gBoxFileWayBatchRCode_clicked(bool c) { window.on_gBoxFileWayBatchRCode_clicked(c); }
    void on_gBoxStepWayBatchRCode_clicked(bool c) { window.on_gBoxStepWayBatchRCode_clicked(c); }
    void on_radioButtonPoint_toggled(bool c) { window.on_radioButtonPoint_toggled(c); }
    void on_tabWidget_currentChanged(int index) { window.on_tabWidget_currentChanged(index); }
    // The pivot buttons' shared slot, for connecting a stranger to it.
    static auto pointToggledSlot() { return &Widget::on_radioButtonPoint_toggled; }

private:
    Widget &window;

public:
    Ui::Widget *const ui;
    QImage &currentImage;
    QString &currentImageName;
    MarkerImageList &codeImages;
    QStringList &codeImageNames;
    QStringList &csvCodeList;
    MarkerPlacements &codePlacements;
    MarkerPlacements &csvCodePlacements;
    int &canvasWidth;
    int &canvasHeight;
    int &canvasCenterX;
    int &canvasCenterY;
    int &pixelsPerMm;
    CodeParam &groundParam;
    CodeParam &rackParam;
    CodeParam &activeParam;
    int &downXCount;
    int &downYCount;
    int &downXStep;
    int &downYStep;
    int &downXStart;
    int &downYStart;
    bool &rotateEnabled;
    double &rotateAngle;
    int &upXCount;
    int &upXStep;
    int &upXStart;
    int &rotatePoint;
    int &obliqueStartX;
    int &obliqueStartY;
    int &obliqueEndX;
    int &obliqueEndY;
    int &obliqueCodeDistance;
    QString &csvPath;
    QString &csvPathRack;
    QTranslator &translator;
    bool &englishSelected;
    qint64 &physicalMemoryBytes;
};

inline WidgetTestAccess access(Widget &w) { return WidgetTestAccess(w); }
inline WidgetTestAccess access(Widget *w) { return WidgetTestAccess(*w); }
// Smart pointers to the window.
template <class Pointer>
WidgetTestAccess access(const Pointer &w) { return WidgetTestAccess(*w); }

#endif // WIDGETTESTACCESS_H
