// SPDX-License-Identifier: GPL-3.0-or-later
#include "vle_svg_delegate.h"

#include "itempanel.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kolmira::ui {

namespace {

// Draws an entry of the arrangement list as panel, picture and name, in that order, with one text
// comparison choosing between the horizontal geometry and the other. paint takes its rectangles
// from pictureRect and textRect, and sizeHint has to leave room for the same figures.
bool isHorizontal(const QString &text)
{
    return text == QStringLiteral("水平");
}

} // namespace

SvgDelegate::SvgDelegate(int size, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_size(size)
{}

QRect SvgDelegate::pictureRect(const QRect &entry, const QString &text)
{
    // QSvgRenderer stretches the drawing to this size whatever its own proportions: the horizontal
    // table's end, at 410 of 500 units, lands at 5 + 410 * 130 / 500 = 111.6.
    const QSize size = isHorizontal(text) ? QSize(130, 65) : QSize(60, 110);
    return QRect(entry.topLeft() + QPoint(5, 5), size);
}

QRect SvgDelegate::textRect(const QRect &entry, const QString &text) const
{
    // The horizontal picture's table ends well left of 130 (at 410 of its 500
    // units), so its name may start inside the picture's rectangle.
    return entry.adjusted(isHorizontal(text) ? 130 : m_size, 0, 0, 0);
}

void SvgDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
{
    paintItemPanel(painter, option);

    const QString picture = index.data(Qt::UserRole).toString();
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!picture.isEmpty()) {
        QSvgRenderer renderer(picture.toUtf8());
        renderer.render(painter, QRectF(pictureRect(option.rect, text)));
    }
    painter->drawText(textRect(option.rect, text), Qt::AlignVCenter | Qt::AlignLeft, text);
}

QSize SvgDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The taller picture ends at 5 + 110 = 115, inside the height of 120.
    return isHorizontal(index.data(Qt::DisplayRole).toString()) ? QSize(220, 120) : QSize(180, 120);
}

} // namespace kolmira::ui
