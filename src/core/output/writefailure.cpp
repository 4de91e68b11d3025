// SPDX-License-Identifier: Apache-2.0
#include "core/output/writefailure.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

#include <QCoreApplication>
#include <QIODevice>

namespace WriteFailure {

QString text(Reason reason, const QString &detail, const QString &detail2)
{
    switch (reason) {
    case CannotPrepare:
        return QCoreApplication::translate("Widget", "无法在目录中创建保存用的临时文件");
    case CannotCreate:
        return QCoreApplication::translate("Widget", "无法创建临时文件：%1").arg(detail);
    case WriteFailed:
        return QCoreApplication::translate("Widget", "写入文件失败：%1").arg(detail);
    case CloseFailed:
        return QCoreApplication::translate("Widget", "关闭文件失败：%1").arg(detail);
    case SizeMismatch:
        return QCoreApplication::translate("Widget", "文件不完整：应为 %1 字节，实际 %2 字节")
            .arg(detail, detail2);
    case CannotPlace:
        return QCoreApplication::translate("Widget", "无法将完成的文件改为正式文件名：%1").arg(detail);
    case NoFreeName:
        return QCoreApplication::translate("Widget", "没有可用的文件名");
    case EncodeFailed:
        return QCoreApplication::translate("Widget", "二维码图像无法编码为 PNG");
    case PdfFailed:
        return QCoreApplication::translate("Widget", "PDF 无法生成：%1").arg(detail);
    case PdfUnreadable:
        return QCoreApplication::translate("Widget", "写入的 PDF 无法读回：%1").arg(detail);
    case PdfPageCount:
        return QCoreApplication::translate("Widget", "写入的 PDF 有 %1 页，应为 %2 页")
            .arg(detail, detail2);
    case LabelCount:
        return QCoreApplication::translate("Widget", "写入的 ZPL 文件有 %1 个标签，应为 %2 个")
            .arg(detail, detail2);
    case LabelRefused:
        return QCoreApplication::translate("Widget", "码值 %1 的标签未写入：%2").arg(detail, detail2);
    case NotWritten:
        return QCoreApplication::translate("Widget", "文件未写入");
    }
    return QString();
}

QString reason(const QFileDevice &file)
{
    const QString said = file.errorString();
    if (!said.isEmpty() && said != QLatin1String("Unknown error"))
        return said;
    const QStorageInfo volume(QFileInfo(file.fileName()).absolutePath());
    if (volume.isValid() && volume.bytesAvailable() == 0)
        return qt_error_string(ENOSPC);
    return QString();
}

bool writeAll(QIODevice *device, const QByteArray &data, QString *error)
{
    const char *at = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const qint64 n = device->write(at, left);
        if (n <= 0) {
            const auto *file = qobject_cast<QFileDevice *>(device);
            const QString why = file ? reason(*file) : QString();
            if (error)
                *error = text(WriteFailed, why.isEmpty() ? device->errorString() : why);
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

} // namespace WriteFailure
