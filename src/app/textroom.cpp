// SPDX-License-Identifier: Apache-2.0
#include "app/textroom.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace TextRoom {

QString textOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText
            || !label->pixmap(Qt::ReturnByValue).isNull())
            return QString();
        return label->text();
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return QString();
}

QSize needed(const QWidget *widget, const QString &text)
{
    const QFontMetrics fm = widget->fontMetrics();
    QSize room;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        room.setWidth(std::max(room.width(), fm.horizontalAdvance(QString(line).remove(QLatin1Char('&')))));
        room.rheight() += fm.tightBoundingRect(line).height();
    }
    const QStyle *style = widget->style();
    // A button's text may run to its frame: the style's margins are what it
    // would like, not what it needs.
    if (qobject_cast<const QPushButton *>(widget))
        room.rwidth() += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
    else if (qobject_cast<const QCheckBox *>(widget))
        room.rwidth() += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
    else if (qobject_cast<const QRadioButton *>(widget))
        room.rwidth() += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget)
            + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
    return room;
}

namespace {

// What a neighbour can give up: an entry field down to its own least size,
// a labelled widget down to what its text needs.
int spare(const QWidget *w)
{
    const QString text = textOf(w);
    const int least = text.isEmpty() ? w->minimumSizeHint().width() : needed(w, text).width();
    return std::max(0, w->width() - std::max(least, w->minimumWidth()));
}

// The nearest sibling beside `w` in its rows, to the right or the left.
QWidget *neighbour(const QWidget *w, bool right)
{
    QWidget *nearest = nullptr;
    const QRect g = w->geometry();
    for (QObject *o : w->parentWidget()->children()) {
        auto *s = qobject_cast<QWidget *>(o);
        if (!s || s == w || s->isWindow() || !s->isVisibleTo(w->parentWidget()))
            continue;
        const QRect r = s->geometry();
        if (r.bottom() < g.top() || r.top() > g.bottom())
            continue;
        if (right ? r.left() > g.left() && (!nearest || r.left() < nearest->x())
                  : r.right() < g.left() + 1 && (!nearest || r.right() > nearest->geometry().right()))
            nearest = s;
    }
    return nearest;
}

// Room for `more` pixels: first what is free beside the widget, then what
// its neighbours can give, to the right and then to the left.
void grow(QWidget *w, int more)
{
    const QWidget *parent = w->parentWidget();
    QWidget *right = neighbour(w, true);
    const int rightEdge = right ? right->x() - 1 : parent->contentsRect().right();
    int free = std::max(0, rightEdge - w->geometry().right() - (right ? 4 : 0));
    int take = std::min(more, free);
    if (take < more && right) {
        const int given = std::min(more - take, spare(right));
        right->setGeometry(right->x() + given, right->y(), right->width() - given, right->height());
        take += given;
    }
    w->resize(w->width() + take, w->height());
    more -= take;
    if (more <= 0)
        return;
    QWidget *left = neighbour(w, false);
    const int leftEdge = left ? left->geometry().right() + 1 : parent->contentsRect().left();
    free = std::max(0, w->x() - leftEdge - (left ? 4 : 0));
    take = std::min(more, free);
    if (take < more && left) {
        const int given = std::min(more - take, spare(left));
        left->resize(left->width() - given, left->height());
        take += given;
    }
    w->setGeometry(w->x() - take, w->y(), w->width() + take, w->height());
}

// The form's layouts laid out now for the texts they hold, rather than at
// the next turn of the event loop, so that their widgets' widths are measured
// as they will show.
void settleLayouts(QWidget *root)
{
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->layout())
            w->layout()->activate();
}

} // namespace

void makeRoom(QWidget *root)
{
    settleLayouts(root);
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->parentWidget())
            continue;
        const QString text = textOf(w);
        if (text.isEmpty())
            continue;
        const int want = needed(w, text).width();
        if (w->width() >= want)
            continue;
        // In a layout the form fixes the size it wants; the layout finds the room.
        if (w->parentWidget()->layout() && w->parentWidget()->layout()->indexOf(w) >= 0) {
            w->setMinimumWidth(std::max(w->minimumWidth(), want));
            w->setMaximumWidth(std::max(w->maximumWidth(), want));
            continue;
        }
        w->setMaximumWidth(std::max(w->maximumWidth(), want));
        grow(w, want - w->width());
    }
    settleLayouts(root);
}

} // namespace TextRoom
