// SPDX-License-Identifier: Apache-2.0
#include "app/printchecktable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int sortRole = Qt::UserRole;
constexpr int imageRole = Qt::UserRole + 1;
constexpr int markerRole = Qt::UserRole + 2;
constexpr int headerAlignment = Qt::AlignCenter | Qt::TextWordWrap;
constexpr double unknownKey = std::numeric_limits<double>::infinity();

// Sorts by its number where it has one, else by its text.
class SortItem : public QTableWidgetItem
{
public:
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant a = data(sortRole), b = other.data(sortRole);
        if (a.isValid() && b.isValid())
            return a.toDouble() < b.toDouble();
        return QTableWidgetItem::operator<(other);
    }
};

double keyOf(double figure)
{
    return std::isfinite(figure) ? figure : unknownKey;
}

QString percentText(double scale)
{
    return std::isfinite(scale) ? QString::number(scale * 100, 'f', 2) : QStringLiteral("-");
}

// Signed, to a thousandth of a module; no "-0.000".
QString growthText(double growth)
{
    if (!std::isfinite(growth))
        return QStringLiteral("-");
    const double rounded = std::round(growth * 1000) / 1000;
    return rounded == 0 ? QStringLiteral("0.000") : QString::asprintf("%+.3f", rounded);
}

// A header of two lines where a name of several words is wider than its
// column's figures: "Print growth" need not make its column twice as wide
// as "+0.002". The style wraps the text as it draws it (headerAlignment).
class WrappingHeader : public QHeaderView
{
public:
    explicit WrappingHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logical) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(logical);
        const auto *table = qobject_cast<const QAbstractItemView *>(parentWidget());
        const QString text = model() ? model()->headerData(logical, orientation()).toString() : QString();
        if (!table || text.isEmpty())
            return size;
        // Between words only: a Chinese name broken inside a word reads badly.
        const QFontMetrics fm = fontMetrics();
        const int whole = fm.horizontalAdvance(text);
        int longest = whole;
        for (int at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1))
            longest = std::min(longest, std::max(fm.horizontalAdvance(text.left(at).trimmed()),
                                                 fm.horizontalAdvance(text.mid(at).trimmed())));
        const int figures = table->sizeHintForColumn(logical);
        if (size.width() <= figures || longest >= whole)
            return size;
        size.setWidth(std::max(size.width() - whole + longest, 0));
        size.setHeight(size.height() + fm.lineSpacing());
        return size;
    }
};

} // namespace

PrintCheckTable::PrintCheckTable(const PrintCheckReport &report, const ExpectedSet &expected,
                                 QWidget *parent)
    : QTableWidget(parent), report(report), expected(expected)
{
    setObjectName(QStringLiteral("tableWidgetCheckMarkers"));
    setColumnCount(Columns);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    verticalHeader()->setVisible(false);
    setHorizontalHeader(new WrappingHeader(this));
    // The problems take what the figures leave, cut short where they are
    // long: their tooltip holds them whole.
    horizontalHeader()->setSectionResizeMode(Problems, QHeaderView::Stretch);
    setTextElideMode(Qt::ElideRight);

    int rows = 0;
    for (const ImageFindings &image : report.images)
        rows += image.markers.size();
    setRowCount(rows + report.missing.size());
    int row = 0;
    for (int i = 0; i < report.images.size(); ++i) {
        for (int m = 0; m < report.images.at(i).markers.size(); ++m, ++row) {
            for (int c = 0; c < Columns; ++c)
                setItem(row, c, new SortItem);
            item(row, Value)->setData(imageRole, i);
            item(row, Value)->setData(markerRole, m);
        }
    }
    for (const QString &value : report.missing) {
        for (int c = 0; c < Columns; ++c)
            setItem(row, c, new SortItem);
        item(row, Value)->setData(imageRole, -1);
        item(row, Value)->setData(markerRole, expected.indexOf(value));
        ++row;
    }
    setHeaders();
    for (int r = 0; r < rowCount(); ++r)
        fillRow(r);
    // Sheet and cell first: the set's order, a missing marker in its place.
    horizontalHeader()->setSortIndicator(Cell, Qt::AscendingOrder);
    setSortingEnabled(true);
    fitColumns();
}

void PrintCheckTable::fitColumns()
{
    // With room for the sort indicator in every header. A long value or
    // file name is cut short rather than push the rest out of view.
    resizeColumnsToContents();
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (const int c : {Value, Image})
        setColumnWidth(c, std::min(columnWidth(c), 18 * digit));
}

int PrintCheckTable::imageOf(int row) const
{
    return item(row, Value) ? item(row, Value)->data(imageRole).toInt() : -1;
}

int PrintCheckTable::markerOf(int row) const
{
    return item(row, Value) ? item(row, Value)->data(markerRole).toInt() : -1;
}

void PrintCheckTable::setHeaders()
{
    setHorizontalHeaderLabels({tr("码值"), tr("图像 / 页"), tr("拼版 / 格"), tr("X 比例 %"),
                               tr("Y 比例 %"), tr("印刷增长"), tr("错误模块"), tr("等级"),
                               tr("通过"), tr("问题")});
    for (int c = 0; c < Columns; ++c)
        horizontalHeaderItem(c)->setTextAlignment(headerAlignment);
    horizontalHeaderItem(Growth)->setToolTip(tr("着墨模块多出的宽度，以模块宽为单位"));
    horizontalHeaderItem(BitErrors)->setToolTip(tr("与应有码图不同的模块数"));
    horizontalHeaderItem(Grade)->setToolTip(
        QCoreApplication::translate("Widget", "等级仅供参考：扫描图像不能代替经过校准的条码检测仪。"));
}

void PrintCheckTable::setCell(int row, int column, const QString &text, double key)
{
    QTableWidgetItem *cell = item(row, column);
    cell->setText(text);
    cell->setData(sortRole, key);
    if (column != Value && column != Image && column != Problems)
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void PrintCheckTable::fillRow(int row)
{
    const int image = imageOf(row), marker = markerOf(row);
    if (image >= 0)
        fillFound(row, report.images.at(image), report.images.at(image).markers.at(marker));
    else if (marker >= 0)
        fillMissing(row, expected.markers().at(marker));
}

void PrintCheckTable::fillFound(int row, const ImageFindings &image, const MarkerFinding &m)
{
    const int index = imageOf(row);
    const QString file = QFileInfo(image.file).fileName();
    if (m.read)
        item(row, Value)->setText(m.value);
    else if (m.expectedValue.isEmpty())
        item(row, Value)->setText(tr("（无法读取）"));
    else
        item(row, Value)->setText(tr("%1（无法读取）").arg(m.expectedValue));
    setCell(row, Image, image.page > 0 ? tr("%1 第 %2 页").arg(file).arg(image.page) : file, index);
    item(row, Image)->setToolTip(image.file);
    setCell(row, Cell, m.sheet > 0 ? QStringLiteral("%1 / %2").arg(m.sheet).arg(m.cell) : QStringLiteral("-"),
            m.sheet > 0 ? m.sheet * 1000.0 + m.cell : unknownKey);
    setCell(row, ScaleX, percentText(m.scaleX), keyOf(m.scaleX));
    setCell(row, ScaleY, percentText(m.scaleY), keyOf(m.scaleY));
    setCell(row, Growth, growthText(m.printGrowth), keyOf(m.printGrowth));
    setCell(row, BitErrors, m.bitErrors >= 0 ? QString::number(m.bitErrors) : QStringLiteral("-"),
            m.bitErrors >= 0 ? m.bitErrors : unknownKey);
    setCell(row, Grade, m.grades.overall ? QString(QLatin1Char(m.grades.overall)) : QStringLiteral("-"),
            m.grades.overall ? m.grades.overall : unknownKey);
    setCell(row, Passed, m.passed ? tr("是") : tr("否"), m.passed ? 1 : 0);
    item(row, Passed)->setForeground(m.passed ? QColor(0, 130, 0) : QColor(200, 0, 0));
    QString problems = m.problems.value(0);
    for (int i = 1; i < m.problems.size(); ++i)
        problems = tr("%1；%2").arg(problems, m.problems.at(i));
    item(row, Problems)->setText(problems);
    item(row, Problems)->setToolTip(m.problems.join(QLatin1Char('\n')));
}

void PrintCheckTable::fillMissing(int row, const ExpectedMarker &e)
{
    item(row, Value)->setText(e.value);
    setCell(row, Image, tr("未找到"), unknownKey);
    setCell(row, Cell, e.sheet > 0 ? QStringLiteral("%1 / %2").arg(e.sheet).arg(e.cell) : QStringLiteral("-"),
            e.sheet > 0 ? e.sheet * 1000.0 + e.cell : unknownKey);
    for (const int c : {ScaleX, ScaleY, Growth, BitErrors, Grade})
        setCell(row, c, QStringLiteral("-"), unknownKey);
    setCell(row, Passed, tr("否"), 0);
    item(row, Passed)->setForeground(QColor(200, 0, 0));
    item(row, Image)->setForeground(QColor(200, 0, 0));
    item(row, Problems)->setText(tr("扫描中未找到此标记"));
    item(row, Problems)->setToolTip(item(row, Problems)->text());
}

void PrintCheckTable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Sorting stays off while the texts change under it.
        const bool sorting = isSortingEnabled();
        setSortingEnabled(false);
        setHeaders();
        for (int r = 0; r < rowCount(); ++r)
            fillRow(r);
        setSortingEnabled(sorting);
        fitColumns();
    }
    QTableWidget::changeEvent(event);
}
