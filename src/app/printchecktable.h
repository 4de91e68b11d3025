// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTCHECKTABLE_H
#define PRINTCHECKTABLE_H

#include <QTableWidget>

#include "core/verify/expectedset.h"
#include "core/verify/printcheckresult.h"

// The print check's markers, one row each: every marker found, then every
// marker of the set that was found nowhere. Sortable by any column;
// figures sort as numbers, unknown ones after them.
class PrintCheckTable : public QTableWidget
{
    Q_OBJECT

public:
    enum Column { Value, Image, Cell, ScaleX, ScaleY, Growth, BitErrors, Grade, Passed, Problems, Columns };

    // Both are kept by reference: they must outlive the table.
    PrintCheckTable(const PrintCheckReport &report, const ExpectedSet &expected,
                    QWidget *parent = nullptr);

    // The row's image in the report and its marker there; image -1 for a
    // marker of the set found nowhere, `marker` then its place in the set.
    int imageOf(int row) const;
    int markerOf(int row) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void setHeaders();
    void fitColumns();
    void fillRow(int row);
    void fillFound(int row, const ImageFindings &image, const MarkerFinding &m);
    void fillMissing(int row, const ExpectedMarker &e);
    void setCell(int row, int column, const QString &text, double key);

    const PrintCheckReport &report;
    const ExpectedSet &expected;
};

#endif // PRINTCHECKTABLE_H
