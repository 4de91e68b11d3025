#include "printjudgement.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <cmath>

namespace PrintJudgement {

namespace {

QString signedPercent(double scale)
{
    const double p = (scale - 1) * 100;
    return (p >= 0 ? QStringLiteral("+") : QString()) + QString::number(p, 'f', 2);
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

} // namespace

void judgeMarker(MarkerFinding &marker, const PrintCheckOptions &options)
{
    marker.problems.clear();
    if (!marker.expected)
        marker.problems << QCoreApplication::translate("Widget", "不属于此套标记");
    if (marker.bitErrors < 0)
        marker.problems << QCoreApplication::translate("Widget", "读出了内容，但无法测量码图");
    if (offScale(marker.scaleX, options.tolerancePercent) || offScale(marker.scaleY, options.tolerancePercent))
        marker.problems << QCoreApplication::translate("Widget", "打印比例 X %1 %，Y %2 %，超出 ±%3 %")
                               .arg(signedPercent(marker.scaleX), signedPercent(marker.scaleY))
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
                              .arg(signedPercent(image.scaleX), signedPercent(image.scaleY))
                              .arg(options.tolerancePercent);
}

void judgeSheet(ImageFindings &image, const ExpectedSet &set)
{
    if (!image.sheet)
        return;
    if (image.setId.isEmpty()) {
        image.notes << QCoreApplication::translate("Widget", "未读出此拼版页脚的套标识码（旧拼版没有）");
        return;
    }
    const QStringList &ids = set.setIds();
    if (!ids.isEmpty() && !ids.contains(image.setId))
        image.problems << QCoreApplication::translate("Widget", "此页是另一套标记的拼版（套 %1，第 %2 页），坐标表的套是 %3")
                              .arg(image.setId)
                              .arg(image.setPage)
                              .arg(ids.join(QStringLiteral(", ")));
}

PrintCheckReport report(const ExpectedSet &set, const PrintCheckOptions &, const QVector<ImageFindings> &images)
{
    PrintCheckReport r;
    r.images = images;
    r.setIds = set.setIds();
    QHash<QString, int> seen;
    QStringList order;
    int failedMarkers = 0;
    for (const ImageFindings &image : images) {
        for (const MarkerFinding &m : image.markers) {
            if (seen[m.value]++ == 0)
                order << m.value;
            failedMarkers += m.passed ? 0 : 1;
        }
    }
    for (const ExpectedMarker &e : set.markers()) {
        r.expected << e.value;
        (seen.contains(e.value) ? r.found : r.missing) << e.value;
    }
    for (const QString &value : order) {
        if (set.indexOf(value) < 0)
            r.unexpected << value;
        if (seen.value(value) > 1)
            r.duplicates << value;
    }
    if (!r.missing.isEmpty())
        r.problems << QCoreApplication::translate("Widget", "缺少 %1 个标记：%2").arg(r.missing.size()).arg(listed(r.missing));
    if (!r.unexpected.isEmpty())
        r.problems << QCoreApplication::translate("Widget", "%1 个标记不属于此套：%2").arg(r.unexpected.size()).arg(listed(r.unexpected));
    if (!r.duplicates.isEmpty())
        r.problems << QCoreApplication::translate("Widget", "%1 个值出现了不止一次：%2").arg(r.duplicates.size()).arg(listed(r.duplicates));
    for (const ImageFindings &image : images) {
        const QString where = image.page > 0
            ? QCoreApplication::translate("Widget", "%1 第 %2 页").arg(image.file).arg(image.page)
            : image.file;
        for (const QString &p : image.problems)
            r.problems << QCoreApplication::translate("Widget", "%1：%2").arg(where, p);
        for (const QString &n : image.notes)
            r.notes << QCoreApplication::translate("Widget", "%1：%2").arg(where, n);
    }
    if (failedMarkers > 0)
        r.problems << QCoreApplication::translate("Widget", "%1 个标记未通过").arg(failedMarkers);
    r.passed = r.problems.isEmpty();
    return r;
}

} // namespace PrintJudgement
