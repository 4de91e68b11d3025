// SPDX-License-Identifier: Apache-2.0
#ifndef SITEUNPLACEDMODEL_H
#define SITEUNPLACEDMODEL_H

#include <QAbstractListModel>
#include <QVector>

class SiteMarkers;

// The site view's list of the markers without a floor position, one row
// each ("#index  value"), red when it repeats a value. A model rather than
// an item per row: a rack row of 100,000 is listed at once.
class SiteUnplacedModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit SiteUnplacedModel(const SiteMarkers &markers, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The set index of a row.
    int setIndex(int row) const;

    // The markers took more entries; these set indices' flags changed.
    void markersAppended(const QVector<int> &flagsChanged);
    // The markers were cleared.
    void markersCleared();

private:
    const SiteMarkers &markers;
    int rows = 0;   // as the attached views know it
};

#endif // SITEUNPLACEDMODEL_H
