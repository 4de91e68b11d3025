// SPDX-License-Identifier: Apache-2.0
#include "app/siteunplacedmodel.h"

#include <QBrush>
#include <QColor>

#include "core/site/sitemarkers.h"

SiteUnplacedModel::SiteUnplacedModel(const SiteMarkers &markers, QObject *parent)
    : QAbstractListModel(parent), markers(markers)
{
    rows = markers.unplaced().size();
}

int SiteUnplacedModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows;
}

QVariant SiteUnplacedModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= markers.unplaced().size())
        return QVariant();
    const SiteMarkers::Unplaced &u = markers.unplaced().at(row);
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("#%1  %2").arg(QString::number(u.index + 1), u.value);
    case Qt::ForegroundRole:
        if (markers.flags(u.index) != 0)
            return QBrush(QColor(0xc0, 0x00, 0x00));
        return QVariant();
    default:
        return QVariant();
    }
}

int SiteUnplacedModel::setIndex(int row) const
{
    return row >= 0 && row < markers.unplaced().size() ? markers.unplaced().at(row).index : -1;
}

void SiteUnplacedModel::markersAppended(const QVector<int> &flagsChanged)
{
    const int now = markers.unplaced().size();
    if (now > rows) {
        beginInsertRows(QModelIndex(), rows, now - 1);
        rows = now;
        endInsertRows();
    }
    for (int index : flagsChanged) {
        const int row = markers.unplacedOf(index);
        if (row >= 0 && row < rows)
            emit dataChanged(this->index(row), this->index(row), {Qt::ForegroundRole});
    }
}

void SiteUnplacedModel::markersCleared()
{
    beginResetModel();
    rows = markers.unplaced().size();
    endResetModel();
}
