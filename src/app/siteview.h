// SPDX-License-Identifier: Apache-2.0
#ifndef SITEVIEW_H
#define SITEVIEW_H

#include <QTimer>
#include <QVector>
#include <QWidget>

#include "core/set/markerset.h"
#include "core/site/sitemarkers.h"

class QGraphicsScene;
class QLabel;
class QListView;
class QPushButton;
class SiteGraphicsView;
class SiteMarkerLayer;
class SiteUnplacedModel;

// The code image set on a plan of the floor, in a window beside the main
// window: every marker with a position as its square, turned by its angle,
// its value beside it once readable; repeated values and shared positions in
// red; the markers without a position listed beside. A click on a marker (or
// a row of the list) shows it with its details. It observes the window's
// set, which outlives it, as it grows (taking the new markers a few times a
// second, not one by one) and as it is cleared.
class SiteView : public QWidget
{
    Q_OBJECT

public:
    SiteView(const MarkerSet &set, QWidget *parent = nullptr);

    // What is shown of the set so far.
    const SiteMarkers &markers() const { return shown; }
    // The set index shown in the preview; -1 for none.
    int pickedIndex() const { return picked; }

public slots:
    // The set grew (from, count); the new markers are taken with the next batch.
    void markersAppended();
    void setCleared();
    void pick(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeSidePanel();
    void takeNewMarkers();
    void pickAt(const QPointF &scenePos, double pixelMm);
    void showPicked();
    QString details(int index) const;
    void updateContent();
    void updateCounts();
    void retranslate();

    const MarkerSet &set;
    SiteMarkers shown;
    int picked = -1;
    // The new markers of a run wait here a moment, to be taken together.
    QTimer batch;

    QGraphicsScene *scene;
    SiteMarkerLayer *layer;
    SiteGraphicsView *view;
    SiteUnplacedModel *unplacedModel;
    QListView *unplacedList;
    QLabel *counts;
    QLabel *preview;
    QLabel *detailsLabel;
    QLabel *unplacedTitle;
    QPushButton *fitButton;
};

#endif // SITEVIEW_H
