// SPDX-License-Identifier: Apache-2.0
#include "app/printcheckpage.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QtConcurrent>

#include <algorithm>

#include "core/verify/printcheckreport.h"

PrintCheckPage::PrintCheckPage(const PrintCheckReport &report,
                               const QVector<ScanPages::Page> &pages, QWidget *parent)
    : QScrollArea(parent), report(report), pages(pages)
{
    view = new QLabel;
    view->setObjectName(QStringLiteral("labelCheckPage"));
    view->setAlignment(Qt::AlignCenter);
    view->setWordWrap(true);
    setWidget(view);
    setWidgetResizable(true);
    setMinimumWidth(240);
    connect(&watcher, &QFutureWatcherBase::finished, this, &PrintCheckPage::loadDone);
}

PrintCheckPage::~PrintCheckPage()
{
    watcher.waitForFinished();
}

void PrintCheckPage::showMarker(int image, int markerIndex)
{
    wanted = image;
    marker = markerIndex;
    if (image < 0 || image == loaded) {
        present();
        return;
    }
    if (loading < 0)
        loadImage(image);
    showText();
}

void PrintCheckPage::loadImage(int image)
{
    loading = image;
    const ImageFindings findings = report.images.value(image);
    const ScanPages::Page source = pages.value(image);
    watcher.setFuture(QtConcurrent::run([findings, source] {
        Loaded out;
        ScanImage scan = ScanPages::readAgain(source, &out.error);
        if (scan.image.isNull())
            return out;
        QImage marked = PrintCheckFiles::annotated(scan.image, findings);
        scan.image = QImage();
        const int side = std::max(marked.width(), marked.height());
        if (side > maxSide) {
            out.scale = double(maxSide) / side;
            marked = marked.scaled(marked.size() * out.scale, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
        }
        out.image = marked;
        return out;
    }));
}

void PrintCheckPage::loadDone()
{
    const int done = loading;
    loading = -1;
    page = watcher.result();
    loaded = done;
    // Another row was picked meanwhile: that page next.
    if (wanted >= 0 && wanted != done) {
        loadImage(wanted);
        showText();
        return;
    }
    present();
    emit pageShown(done);
}

void PrintCheckPage::showText()
{
    view->setPixmap(QPixmap());
    if (wanted < 0)
        view->setText(marker >= 0 ? tr("扫描中未找到此标记") : QString());
    else if (wanted != loaded)
        view->setText(tr("正在读取页面……"));
    else
        view->setText(tr("无法读取此页：%1").arg(page.error));
}

void PrintCheckPage::present()
{
    if (wanted < 0 || wanted != loaded || page.image.isNull()) {
        showText();
        return;
    }
    const QSize room = viewport()->size() - QSize(4, 4);
    if (room.width() < 16 || room.height() < 16)
        return;
    QImage fitted = page.image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const ImageFindings &findings = report.images.at(loaded);
    if (marker >= 0 && marker < findings.markers.size()) {
        // The picked marker: a frame around its outline, in a colour of its own.
        const double f = page.scale * fitted.width() / page.image.width();
        const MarkerFinding &m = findings.markers.at(marker);
        QRectF box = m.symbolCorners.size() >= 3 ? m.symbolCorners.boundingRect()
                                                 : QRectF(m.centerPx, QSizeF()).adjusted(-20, -20, 20, 20);
        box = QRectF(box.topLeft() * f, box.size() * f).adjusted(-6, -6, 6, 6);
        QPainter painter(&fitted);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 90, 255), 3));
        painter.drawRect(box);
    }
    view->setText(QString());
    view->setPixmap(QPixmap::fromImage(fitted));
}

void PrintCheckPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (wanted >= 0 && wanted == loaded)
        present();
}

void PrintCheckPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && !(wanted >= 0 && wanted == loaded && !page.image.isNull()))
        showText();
    QScrollArea::changeEvent(event);
}
