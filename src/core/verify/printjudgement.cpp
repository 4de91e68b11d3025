// SPDX-License-Identifier: Apache-2.0
#include "core/verify/printjudgement.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <cmath>

namespace PrintJudgement {

namespace {

QString signedPercent(double scale, double tolerancePercent)
{
    const double p = (scale - 1) * 100;
    return (p >= 0 ? QStringLiteral("+") : QString())
        + QString::number(p, 'f', figureDecimals(scale, tolerancePercent));
}

bool offScale(double scale, double tolerancePercent)
{
    return !std::isnan(scale) && std::abs(scale - 1) * 100 > tolerancePercent + 1e-9;
}

// A short list for a message: the first few values, then how many more.
QString listed(const QStringList &values)
{
    const int shown = 10;
    QString text = QStringList(values.mid(0, shown)).join(QStringLiteral(", "));
    if (values.size() > shown)
        text += QCoreApplication::translate("Widget", "，另有 %1 个").arg(values.size() - shown);
    return text;
}


QString cellText(int sheet, int cell)
{
    if (sheet > 0 && cell > 0)
        return QCoreApplication::translate("Widget", "第 %1 张第 %2 格").arg(sheet).arg(cell);
    if (cell > 0)
        return QCoreApplication::translate("Widget", "第 %1 格").arg(cell);
    return QString();
}

QString pageText(const ImageFindings &image)
{
    return image.page > 0 ? QCoreApplication::translate("Widget", "%1 第 %2 页").arg(image.file).arg(image.page)
                          : image.file;
}

// A marker in a problem line: its value and, where known, its cell; an
// unread one without either by where it lies.
QString whereText(const ImageFindings &image, const MarkerFinding &m)
{
    const QString value = m.read ? m.value : m.expectedValue;
    const QString cell = cellText(m.sheet, m.cell);
    if (value.isEmpty() && cell.isEmpty())
        return QCoreApplication::translate("Widget", "%1 的 %2, %3 像素处")
            .arg(pageText(image))
            .arg(qRound(m.centerPx.x()))
            .arg(qRound(m.centerPx.y()));
    if (cell.isEmpty())
        return value;
    if (value.isEmpty())
        return cell;
    return QCoreApplication::translate("Widget", "%1（%2）").arg(value, cell);
}

} // namespace

int figureDecimals(double scale, double tolerancePercent)
{
    const double off = std::abs(scale - 1) * 100;
    if (!std::isfinite(off))
        return 2;
    int decimals = std::abs(off - tolerancePercent) < 0.01 ? 3 : 2;
    // As many more as it takes for the printed figure to lie on the side of
    // the tolerance that the verdict took.
    const bool beyond = off > tolerancePercent + 1e-9;
    while (decimals < 6) {
        const double shown = QString::number(off, 'f', decimals).toDouble();
        if ((shown > tolerancePercent + 1e-9) == beyond)
            break;
        ++decimals;
    }
    return decimals;
}

QString cellName(int sheet, int cell)
{
    return cellText(sheet, cell);
}

void judgeMarker(MarkerFinding &marker, const PrintCheckOptions &options)
{
    marker.problems.clear();
    if (!marker.read) {
        marker.problems << QCoreApplication::translate("Widget", "看得到标记，但读不出码图");
        marker.passed = false;
        return;
    }
    if (!marker.expected)
        marker.problems << QCoreApplication::translate("Widget", "不属于此套标记");
    if (marker.bitErrors < 0)
        marker.problems << QCoreApplication::translate("Widget", "读出了内容，但无法测量码图");
    if (offScale(marker.scaleX, options.tolerancePercent) || offScale(marker.scaleY, options.tolerancePercent))
        marker.problems << QCoreApplication::translate("Widget", "打印比例 X %1 %，Y %2 %，超出 ±%3 %")
                               .arg(signedPercent(marker.scaleX, options.tolerancePercent),
                                    signedPercent(marker.scaleY, options.tolerancePercent))
                               .arg(options.tolerancePercent);
    if (marker.grades.overall > options.minGrade)
        marker.problems << QCoreApplication::translate("Widget", "等级 %1，低于 %2")
                               .arg(QChar(marker.grades.overall), QChar(options.minGrade));
    marker.passed = marker.problems.isEmpty();
}

void judgeImage(ImageFindings &image, const PrintCheckOptions &options, bool unreadable)
{
    if (unreadable) {
        image.problems << QCoreApplication::translate("Widget", "无法读取图像");
        return;
    }
    if (image.markers.isEmpty())
        image.problems << QCoreApplication::translate("Widget", "图像中未找到标记");
    if (offScale(image.scaleX, options.tolerancePercent) || offScale(image.scaleY, options.tolerancePercent))
        image.problems << QCoreApplication::translate("Widget", "页面打印比例 X %1 %，Y %2 %，超出 ±%3 %")
                              .arg(signedPercent(image.scaleX, options.tolerancePercent),
                                   signedPercent(image.scaleY, options.tolerancePercent))
                              .arg(options.tolerancePercent);
}

void judgeSheet(ImageFindings &image, const ExpectedSet &set, bool footerSeen)
{
    if (!image.sheet)
        return;
    if (image.setId.isEmpty()) {
        image.notes << (footerSeen ? QCoreApplication::translate("Widget", "拼版页脚的套标识码无法读取")
                                   : QCoreApplication::translate("Widget", "未读出此拼版页脚的套标识码（旧拼版没有）"));
        return;
    }
    const QStringList &ids = set.setIds();
    if (!ids.isEmpty() && !ids.contains(image.setId))
        image.problems << QCoreApplication::translate("Widget", "此页是另一套标记的拼版（套 %1，第 %2 页），坐标表的套是 %3")
                              .arg(image.setId)
                              .arg(image.setPage)
                              .arg(ids.join(QStringLiteral(", ")));
}

namespace {

// What the images hold, marker by marker, across all of them.
struct Seen
{
    QHash<QString, int> count;
    QHash<QString, QString> firstPlace;   // a stranger's first place, for its problem line
    QSet<QString> unread;                 // values the layout puts where a marker was seen unread
    QSet<int> sheets;
    QStringList order;
    int failedMarkers = 0;
};

// Tallies every marker; the unread ones go to the report as they are met.
Seen tally(const QVector<ImageFindings> &images, PrintCheckReport &r)
{
    Seen seen;
    for (const ImageFindings &image : images) {
        for (const MarkerFinding &m : image.markers) {
            if (image.sheet && m.sheet > 0)
                seen.sheets.insert(m.sheet);
            if (!m.read) {
                r.unreadable << whereText(image, m);
                if (!m.expectedValue.isEmpty())
                    seen.unread.insert(m.expectedValue);
                continue;   // failed as unreadable, not counted twice
            }
            if (seen.count[m.value]++ == 0) {
                seen.order << m.value;
                seen.firstPlace.insert(m.value, whereText(image, m));
            }
            seen.failedMarkers += m.passed ? 0 : 1;
        }
    }
    return seen;
}

// Each of the set found, seen unread, not looked at or missing.
void matchSet(const ExpectedSet &set, const PrintCheckOptions &options, const Seen &seen, PrintCheckReport &r)
{
    for (const ExpectedMarker &e : set.markers()) {
        r.expected << e.value;
        if (seen.count.contains(e.value))
            r.found << e.value;
        else if (seen.unread.contains(e.value))
            continue;
        // A partial check holds only the sheets it saw to the set.
        else if (options.partial && !(e.sheet > 0 && seen.sheets.contains(e.sheet)))
            ++r.notSeen;
        else
            r.missing << e.value;
    }
}

// The strangers and the values read more than once; the strangers' first
// places, for the problem line.
QStringList strangers(const ExpectedSet &set, const Seen &seen, PrintCheckReport &r)
{
    QStringList places;
    for (const QString &value : seen.order) {
        if (set.indexOf(value) < 0) {
            r.unexpected << value;
            places << seen.firstPlace.value(value);
        }
        if (seen.count.value(value) > 1)
            r.duplicates << value;
    }
    return places;
}

// Each image's problems and notes, by its name; those of resolution and
// angle said once for all images, not once a page.
void pageLines(const QVector<ImageFindings> &images, PrintCheckReport &r)
{
    QStringList withoutResolution, atAnAngle;
    for (const ImageFindings &image : images) {
        const QString where = pageText(image);
        for (const QString &p : image.problems)
            r.problems << QCoreApplication::translate("Widget", "%1：%2").arg(where, p);
        for (const QString &n : image.notes)
            r.notes << QCoreApplication::translate("Widget", "%1：%2").arg(where, n);
        if (image.width > 0 && !(image.dpiX > 0 && image.dpiY > 0))
            withoutResolution << where;
        else if (image.perspective)
            atAnAngle << where;
    }
    if (!withoutResolution.isEmpty())
        r.notes << QCoreApplication::translate("Widget", "未注明可用分辨率的图像（%1）：绝对比例未知，未检查：%2")
                       .arg(withoutResolution.size())
                       .arg(listed(withoutResolution));
    if (!atAnAngle.isEmpty())
        r.notes << QCoreApplication::translate("Widget", "斜着拍摄的图像（%1）：绝对比例未检查：%2")
                       .arg(atAnAngle.size())
                       .arg(listed(atAnAngle));
}

} // namespace

PrintCheckReport report(const ExpectedSet &set, const PrintCheckOptions &options, const QVector<ImageFindings> &images)
{
    PrintCheckReport r;
    r.images = images;
    r.setIds = set.setIds();
    const Seen seen = tally(images, r);
    matchSet(set, options, seen, r);
    const QStringList strangerPlaces = strangers(set, seen, r);
    if (!r.missing.isEmpty())
        r.problems << QCoreApplication::translate("Widget", "缺少 %1 个标记：%2").arg(r.missing.size()).arg(listed(r.missing));
    if (!r.unreadable.isEmpty())
        r.problems << QCoreApplication::translate("Widget", "无法读取 %1 个标记：%2").arg(r.unreadable.size()).arg(listed(r.unreadable));
    if (!r.unexpected.isEmpty())
        r.problems << QCoreApplication::translate("Widget", "%1 个标记不属于此套：%2").arg(r.unexpected.size()).arg(listed(strangerPlaces));
    if (!r.duplicates.isEmpty())
        r.problems << QCoreApplication::translate("Widget", "%1 个值出现了不止一次：%2").arg(r.duplicates.size()).arg(listed(r.duplicates));
    pageLines(images, r);
    if (r.notSeen > 0)
        r.notes << QCoreApplication::translate("Widget", "部分检查：此套中有 %1 个标记不在这些图像上，未检查").arg(r.notSeen);
    if (seen.failedMarkers > 0)
        r.problems << QCoreApplication::translate("Widget", "%1 个标记未通过").arg(seen.failedMarkers);
    r.passed = r.problems.isEmpty();
    return r;
}

} // namespace PrintJudgement
