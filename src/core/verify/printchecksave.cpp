// SPDX-License-Identifier: Apache-2.0
#include "core/verify/printchecksave.h"

#include "core/output/fileclaims.h"
#include "core/output/outputnames.h"
#include "core/verify/printcheckreport.h"
#include "core/workprogress.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>

namespace PrintCheckSave {

QString reportStem(const QString &stamp)
{
    return QStringLiteral("print-check_") + stamp;
}

SaveReport save(const PrintCheckReport &report, const QVector<ScanPages::Page> &pages,
                const QString &dir, const QString &stamp, WorkProgress *progress)
{
    SaveReport saved;
    FileClaims claims(dir);
    if (!claims.isValid()) {
        saved.addFailure(QDir::toNativeSeparators(dir), claims.error());
        return saved;
    }
    QString path, error;
    if (claims.write(PrintCheckFiles::json(report), reportPattern, reportStem(stamp), &path, &error))
        saved.addWritten(path);
    else
        saved.addFailure(path, error);
    if (progress)
        progress->step();

    for (int i = 0; i < report.images.size() && i < pages.size(); ++i) {
        if (progress && progress->isCancelled()) {
            saved.cancelled = true;
            break;
        }
        const ImageFindings &findings = report.images.at(i);
        // A page the check could not read has nothing to annotate.
        if (findings.width > 0 && findings.height > 0) {
            QString stem = PrintCheckFiles::annotatedName(findings);
            stem.chop(4);   // ".png", the pattern's
            QByteArray png;
            {
                ScanImage scan = ScanPages::readAgain(pages.at(i), &error);
                const QImage marked =
                    scan.image.isNull() ? QImage() : PrintCheckFiles::annotated(scan.image, findings);
                scan.image = QImage();
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                if (!marked.isNull() && !marked.save(&buffer, "PNG")) {
                    png.clear();
                    error = QCoreApplication::translate("Widget", "标注图像无法编码为 PNG");
                }
            }
            if (png.isEmpty())
                saved.addFailure(OutputNames::fill(annotatedPattern, dir, stem), error);
            else if (claims.write(png, annotatedPattern, stem, &path, &error))
                saved.addWritten(path);
            else
                saved.addFailure(path, error);
        }
        if (progress)
            progress->step();
    }
    return saved;
}

} // namespace PrintCheckSave
