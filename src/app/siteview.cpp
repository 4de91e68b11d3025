// SPDX-License-Identifier: Apache-2.0
#include "app/siteview.h"

#include "core/render/pagesymbol.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

#include "app/sitegraphicsview.h"
#include "app/sitemarkerlayer.h"
#include "app/siteunplacedmodel.h"

namespace {

// New markers are taken this often while a run goes on.
constexpr int batchMs = 150;
constexpr int previewPx = 240;
// The least the plan shows around its markers, in mm: one marker alone is
// not blown up to the window's size.
constexpr double leastContentMm = 1000.0;

} // namespace

SiteView::SiteView(const MarkerSet &set,
                   QWidget *parent)
    : QWidget(parent, Qt::Window), set(set)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("SiteView"));

    scene = new QGraphicsScene(this);
    // One item, which finds its markers in its own grid.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    layer = new SiteMarkerLayer(shown);
    scene->addItem(layer);
    view = new SiteGraphicsView;
    view->setObjectName(QStringLiteral("graphicsViewSite"));
    view->setScene(scene);

    counts = new QLabel;
    counts->setObjectName(QStringLiteral("labelSiteCounts"));
    fitButton = new QPushButton;
    fitButton->setObjectName(QStringLiteral("pushButtonSiteFit"));
    auto *top = new QHBoxLayout;
    top->addWidget(counts, 1);
    top->addWidget(fitButton);

    QWidget *side = makeSidePanel();

    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(view);
    split->addWidget(side);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    connect(view, &SiteGraphicsView::clicked, this, &SiteView::pickAt);
    connect(fitButton, &QPushButton::clicked, view, &SiteGraphicsView::fitContent);
    const auto pickRow = [this](const QModelIndex &row) {
        if (row.isValid())
            pick(unplacedModel->setIndex(row.row()));
    };
    connect(unplacedList, &QListView::clicked, this, pickRow);
    connect(unplacedList->selectionModel(), &QItemSelectionModel::currentChanged, this, pickRow);
    batch.setSingleShot(true);
    batch.setInterval(batchMs);
    connect(&batch, &QTimer::timeout, this, &SiteView::takeNewMarkers);

    // A window of its own, closed by the keys such windows close by.
    // The platform's own Close keys too, each once: a key bound twice fires neither.
    QList<QKeySequence> closing{QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::Close))
        if (!closing.contains(keys))
            closing << keys;
    for (const QKeySequence &keys : qAsConst(closing))
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    connect(&set, &MarkerSet::appended, this, &SiteView::markersAppended);
    connect(&set, &MarkerSet::cleared, this, &SiteView::setCleared);
    takeNewMarkers();
    updateContent();   // also when there is nothing to take yet
    retranslate();
    const QRect screen = parent && parent->screen() ? parent->screen()->availableGeometry()
                                                    : QRect(0, 0, 1400, 900);
    resize(std::min(1200, screen.width() * 9 / 10), std::min(800, screen.height() * 9 / 10));
    split->setSizes({width() - side->minimumWidth() - 40, side->minimumWidth() + 20});
}

QWidget *SiteView::makeSidePanel()
{
    // The picked marker's preview and details above the list of markers
    // without a position.
    preview = new QLabel;
    preview->setObjectName(QStringLiteral("labelSitePreview"));
    preview->setFixedSize(previewPx, previewPx);
    preview->setAlignment(Qt::AlignCenter);
    preview->setWordWrap(true);
    preview->setFrameShape(QFrame::StyledPanel);
    detailsLabel = new QLabel;
    detailsLabel->setObjectName(QStringLiteral("labelSiteDetails"));
    detailsLabel->setTextFormat(Qt::PlainText);
    detailsLabel->setWordWrap(true);
    detailsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detailsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    unplacedTitle = new QLabel;
    unplacedTitle->setObjectName(QStringLiteral("labelSiteUnplaced"));
    unplacedModel = new SiteUnplacedModel(shown, this);
    unplacedList = new QListView;
    unplacedList->setObjectName(QStringLiteral("listViewSiteUnplaced"));
    unplacedList->setModel(unplacedModel);
    unplacedList->setUniformItemSizes(true);
    unplacedList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(preview, 0, Qt::AlignHCenter);
    sideLayout->addWidget(detailsLabel);
    sideLayout->addSpacing(6);
    sideLayout->addWidget(unplacedTitle);
    sideLayout->addWidget(unplacedList, 1);
    side->setMinimumWidth(previewPx + 20);
    return side;
}

void SiteView::markersAppended()
{
    if (!batch.isActive())
        batch.start();
}

void SiteView::setCleared()
{
    batch.stop();
    shown.clear();
    layer->markersChanged();
    unplacedModel->markersCleared();
    picked = -1;
    layer->setPicked(-1);
    showPicked();
    view->fitContent();
    updateContent();
    updateCounts();
}

void SiteView::takeNewMarkers()
{
    // Emptied behind its back: start again from what the set holds.
    if (set.size() < shown.size())
        setCleared();
    const int from = shown.size(), to = set.size();
    if (from == to)
        return;
    QVector<int> flagsChanged;
    for (int i = from; i < to; ++i)
        shown.append(set.placements().at(i), &flagsChanged);
    layer->markersChanged();
    unplacedModel->markersAppended(flagsChanged);
    updateContent();
    updateCounts();
    // The details count the set and name the picked one's repeats: both can
    // grow without its own flags changing.
    if (picked >= 0)
        detailsLabel->setText(details(picked));
}

void SiteView::updateContent()
{
    // With nothing placed yet, the first 10 m of the floor from the origin.
    QRectF content(-1000, -11000, 12000, 12000);
    if (shown.placedCount() > 0) {
        const QRectF e = shown.extent();
        content = QRectF(SiteMarkerLayer::toScene(e.bottomLeft()), SiteMarkerLayer::toScene(e.topRight()))
                      .normalized()
                      .adjusted(-SiteMarkerLayer::reach(), -SiteMarkerLayer::reach(),
                                SiteMarkerLayer::reach(), SiteMarkerLayer::reach());
        const double grow = std::max(0.0, leastContentMm - content.width()) / 2;
        const double growY = std::max(0.0, leastContentMm - content.height()) / 2;
        content.adjust(-grow, -growY, grow, growY);
    }
    // Room to pan around the markers, and for the view to centre them.
    const double room = std::max(content.width(), content.height()) * 1.5;
    scene->setSceneRect(content.adjusted(-room, -room, room, room));
    view->setContent(content);
}

void SiteView::pickAt(const QPointF &scenePos, double pixelMm)
{
    // A marker a few pixels wide is still hit.
    const double radius = std::max(SiteMarkerLayer::reach(), 8.0 * pixelMm);
    const QVector<int> near = shown.nearest(SiteMarkerLayer::toFloor(scenePos), radius);
    if (near.isEmpty())
        return;
    // Clicking again where several share a place shows the next of them.
    const int current = picked >= 0 && picked < shown.size() ? shown.placedOf(picked) : -1;
    const int at = int(near.indexOf(current));
    const int k = at >= 0 ? near.at((at + 1) % near.size()) : near.first();
    pick(shown.placedAt(k).index);
}

void SiteView::pick(int index)
{
    if (index < 0 || index >= shown.size())
        return;
    picked = index;
    layer->setPicked(index);
    showPicked();
}

void SiteView::showPicked()
{
    if (picked < 0) {
        preview->setPixmap(QPixmap());
        preview->setText(tr("点击图上的二维码查看"));
        detailsLabel->clear();
        return;
    }
    const QImage image = picked < set.size() ? set.images().at(picked) : QImage();
    if (image.isNull()) {
        preview->setPixmap(QPixmap());
        preview->setText(QStringLiteral("\u2013"));
    } else {
        preview->setPixmap(QPixmap::fromImage(image.scaled(preview->contentsRect().size(), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation)));
    }
    detailsLabel->setText(details(picked));
}

QString SiteView::details(int index) const
{
    const QLocale locale;
    const MarkerPlacement p = index < set.size() ? set.placements().at(index) : MarkerPlacement();
    QStringList lines;
    lines << tr("第 %1 个，共 %2 个").arg(locale.toString(index + 1), locale.toString(shown.size()));
    lines << tr("码值：%1").arg(p.value);
    if (p.hasPosition())
        lines << tr("位置：X %1 mm，Y %2 mm").arg(QString::number(*p.xMm), QString::number(*p.yMm));
    else
        lines << tr("无坐标");
    if (p.angleDeg)
        lines << tr("角度：%1°").arg(QString::number(*p.angleDeg));
    // What the 60 mm page prints of its symbol, as the map states it.
    const std::shared_ptr<const CodeParam> style = index < set.size() ? set.images().entry(index).style : nullptr;
    const PageSymbol symbol = style ? pageSymbol(style->moduleSize, style->encodeFormat) : PageSymbol();
    if (symbol.isValid()) {
        lines << tr("码图 %1x%2：%3 × %4 mm")
                     .arg(symbol.modules.height())
                     .arg(symbol.modules.width())
                     .arg(locale.toString(symbol.widthMm, 'f', 2), locale.toString(symbol.heightMm, 'f', 2));
        lines << tr("模块：%1 mm").arg(locale.toString(symbol.moduleMm, 'f', 3));
    }
    // The others it clashes with, by their numbers in the set.
    const quint8 flags = shown.flags(index);
    if (flags != 0) {
        constexpr int listed = 5;
        QStringList sameValue, samePlace;
        int moreValue = 0, morePlace = 0;
        const int n = std::min(set.size(), shown.size());
        for (int i = 0; i < n; ++i) {
            if (i == index)
                continue;
            const MarkerPlacement &o = set.placements().at(i);
            const auto note = [&](QStringList &list, int &more) {
                if (list.size() < listed)
                    list << locale.toString(i + 1);
                else
                    ++more;
            };
            if ((flags & SiteDuplicates::RepeatedValue) && o.value == p.value)
                note(sameValue, moreValue);
            if ((flags & SiteDuplicates::SharedPosition) && o.hasPosition() && *o.xMm == *p.xMm
                && *o.yMm == *p.yMm)
                note(samePlace, morePlace);
        }
        const QString etc = QStringLiteral(" \u2026");
        if (!sameValue.isEmpty())
            lines << tr("码值重复，另见第 %1 个").arg(sameValue.join(QStringLiteral(", ")) + (moreValue ? etc : QString()));
        if (!samePlace.isEmpty())
            lines << tr("位置相同，另见第 %1 个").arg(samePlace.join(QStringLiteral(", ")) + (morePlace ? etc : QString()));
    }
    return lines.join(QLatin1Char('\n'));
}

void SiteView::retranslate()
{
    setWindowTitle(tr("坐标图"));
    fitButton->setText(tr("适合窗口"));
    updateCounts();
    showPicked();
}

void SiteView::updateCounts()
{
    const QLocale locale;
    counts->setText(tr("有坐标 %1 个，无坐标 %2 个；红色：重复码值或相同位置 %3 个")
                        .arg(locale.toString(shown.placedCount()),
                             locale.toString(int(shown.unplaced().size())),
                             locale.toString(shown.flaggedCount())));
    unplacedTitle->setText(tr("无坐标的二维码（%1 个）").arg(locale.toString(int(shown.unplaced().size()))));
}

void SiteView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
