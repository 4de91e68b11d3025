// SPDX-License-Identifier: Apache-2.0
#ifndef PRINTCHECKPAGE_H
#define PRINTCHECKPAGE_H

#include <QFutureWatcher>
#include <QImage>
#include <QScrollArea>
#include <QString>
#include <QVector>

#include "core/verify/printcheckresult.h"
#include "core/verify/scanpages.h"

class QLabel;

// One checked page, annotated, scaled to fit, with one of its markers
// picked out. The page is read again from its file on a worker when it is
// asked for, so only the page on show is held, and that at screen size.
class PrintCheckPage : public QScrollArea
{
    Q_OBJECT

public:
    // Both are kept by reference: they must outlive the view.
    PrintCheckPage(const PrintCheckReport &report, const QVector<ScanPages::Page> &pages,
                   QWidget *parent = nullptr);
    ~PrintCheckPage() override;   // waits for a page being read

    // Image `image` of the report with its marker `marker` picked out;
    // image -1: the marker `marker` of the set, found nowhere.
    void showMarker(int image, int marker);

    // The report's image on show, its page read; -1 while none is.
    int shownImage() const { return loaded; }

signals:
    void pageShown(int image);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Loaded
    {
        QImage image;      // annotated, at most maxSide px on either side
        double scale = 1;  // of `image` against the scan
        QString error;
    };
    static constexpr int maxSide = 2400;

    void loadImage(int image);
    void loadDone();
    void present();
    void showText();

    const PrintCheckReport &report;
    const QVector<ScanPages::Page> &pages;
    QLabel *view;
    QFutureWatcher<Loaded> watcher;
    int wanted = -1;     // the image asked for; -1: a marker found nowhere
    int marker = -1;
    int loading = -1;
    int loaded = -1;
    Loaded page;
};

#endif // PRINTCHECKPAGE_H
