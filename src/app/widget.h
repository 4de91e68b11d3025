#ifndef WIDGET_H
#define WIDGET_H

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include "codeparam.h"
#include "markerimagelist.h"
#include "placement.h"

class QLineEdit;
struct MarkerCanvas;
struct MarkerResult;
struct SaveReport;

QT_BEGIN_NAMESPACE
namespace Ui { class Widget; }
QT_END_NAMESPACE

// The main window. It owns all program state; its slots read widgets, call the
// GUI-free units under src/core and show the results.
class Widget : public QWidget
{
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

public slots:
    void on_tabWidget_currentChanged(int index);

private slots:
    // Image set and output (widget_imageset.cpp)
    void on_pushButtonSaveDMCodeImages_clicked();
    void on_pushButtonClearDMCodeImages_clicked();

    // Language (widget_language.cpp)
    void on_pushButtonTransformLanuage_clicked();

    // Ground tab (widget_groundcodes.cpp, widget_groundgrid.cpp)
    void on_gBoxSingleGCode_clicked(bool checked);
    void on_gBoxFileWayBatchGCode_clicked(bool checked);
    void on_gBoxStepWayBatchGCode_clicked(bool checked);
    void on_pushButtonBulkPrint_clicked();
    void on_pButtonGenGCode_clicked();
    void on_cLinkButDownTemplateCSV_clicked();
    void on_spinBox_Down_X_Start_valueChanged(int value);
    void on_spinBox_Down_X_Count_valueChanged(int value);
    void on_spinBox_Down_X_Step_valueChanged(int value);
    void on_spinBox_Down_Y_Start_valueChanged(int value);
    void on_spinBox_Down_Y_Count_valueChanged(int value);
    void on_spinBox_Down_Y_Step_valueChanged(int value);
    void on_groupBox_7_toggled(bool checked);
    void on_doubleSpinBox_angle_valueChanged(double value);
    void on_pushButtonSetGCodeParam_clicked();

    // Rack tab (widget_rackcodes.cpp)
    void on_gBoxSingleRCode_clicked(bool checked);
    void on_gBoxFileWayBatchRCode_clicked(bool checked);
    void on_gBoxStepWayBatchRCode_clicked(bool checked);
    void on_pushButtonBulkPrintRack_clicked();
    void on_cLinkButDownTemplateCSVRack_clicked();
    void on_spinBox_Up_X_Start_valueChanged(int value);
    void on_spinBox_Up_X_Count_valueChanged(int value);
    void on_spinBox_Up_X_Step_valueChanged(int value);
    void on_pButtonGenRCode_clicked();
    void on_pushButtonSetRCodeParam_clicked();

    // Cross tab (widget_crosscodes.cpp)
    void on_pButtonGenCrossGCode_clicked();
    void on_pushButtonSetCrossGCodeParam_clicked();

    // Oblique tab (widget_obliquecodes.cpp)
    void on_spinBoxspinBoxObliqueStartX_valueChanged(int value);
    void on_spinBoxspinBoxObliqueStartY_valueChanged(int value);
    void on_spinBoxspinBoxObliqueEndX_valueChanged(int value);
    void on_spinBoxspinBoxObliqueEndY_valueChanged(int value);
    void on_spinBoxObliqueCodeDistance_valueChanged(int value);
    void on_pButtonGenObliqueGCode_clicked();
    void on_pushButtonCopyObliqueCodeInfo_clicked();
    void on_pushButtonClearObliqueCodeInfo_clicked();
    void on_pushButtonSetGCodeParam_2_clicked();

private:
    // Shared by the three pivot radio buttons; connected in the constructor,
    // not by name (no widget carries this name).
    void on_radioButtonPoint_toggled(bool checked);

    // Rendering (widget_rendering.cpp)
    bool createDMCodeImage(const QString &code, QImage &image, QString &name);
    MarkerCanvas markerCanvas() const;
    // The renderer's messages and trace for one result; true when it is a marker.
    bool reportMarkerResult(const QString &code, const MarkerResult &result);
    // Preview, information line and newest marker.
    void showMarker(const QString &code, const MarkerResult &result, const QImage &image);

    // Shared by the generation modes (widget_codelist.cpp)
    bool readCsvCodes(const QString &path, QStringList &codes);
    void renderCodeList();
    void generateSingleCode(const QString &code, PlacementMode mode);
    void generateFromCsv(const QString &path, QLineEdit *pathEdit, PlacementMode mode);
    // The working code list of a run and its placements, side by side.
    void setWorkingList(const QStringList &codes, const MarkerPlacements &placements);
    void chooseCsvFile(QString &path, QLineEdit *pathEdit);
    void showCsvOpenWarning(QLineEdit *pathEdit);
    void saveTemplateCsv(const QStringList &exampleCodes);

    // Step modes (widget_groundgrid.cpp, widget_rackcodes.cpp, widget_runsize.cpp)
    void runGroundStepGrid();
    void runRackStepRow();
    bool confirmRunSize(qint64 markerCount);

    // Parameter dialog (widget_params.cpp)
    void editCodeParam(CodeParam &record, const QString &title);

    // Output (widget_imageset.cpp); each returns what it wrote and what failed.
    SaveReport saveDMCodeImages(const QString &path, const MarkerImageList &images,
                                const QStringList &names);
    SaveReport saveDMCodeImagesPdf(const QString &path, const MarkerImageList &images);
    // One placement per marker of the set, whatever appended the marker.
    MarkerPlacements setPlacements() const;
    // Repeated values and shared positions in one question; true to go on.
    bool confirmSiteMapDuplicates(const MarkerPlacements &placements);

    // State, in the order the window documents it.
    QImage currentImage;
    QString currentImageName;
    MarkerImageList codeImages;
    QStringList codeImageNames;
    QStringList csvCodeList;
    // Where each marker goes: one per entry of the set, and one per value of
    // the working code list.
    MarkerPlacements codePlacements;
    MarkerPlacements csvCodePlacements;
    int canvasWidth;
    int canvasHeight;
    int canvasCenterX;
    int canvasCenterY;
    int pixelsPerMm;
    CodeParam groundParam;
    CodeParam rackParam;
    CodeParam activeParam;
    int downXCount;
    int downYCount;
    int downXStep;
    int downYStep;
    int downXStart;
    int downYStart;
    bool rotateEnabled;
    double rotateAngle;
    int upXCount;
    int upXStep;
    int upXStart;
    int rotatePoint;
    int obliqueStartX;
    int obliqueStartY;
    int obliqueEndX;
    int obliqueEndY;
    int obliqueCodeDistance;
    QString csvPath;
    QString csvPathRack;
    Ui::Widget *ui;
    QTranslator translator;
    bool englishSelected;
};

#endif // WIDGET_H
