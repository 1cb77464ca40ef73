// SPDX-License-Identifier: GPL-3.0-or-later
#include "svgdelegate.h"

#include "UI/itempanel.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kolmira::tray {

namespace {
// Paints a drop-down row in layers, each over the one before: the item panel, the picture, then
// the caption. The two constants here fix the picture's place, while the caption's start comes
// from the constructor, so the two may overlap and the caption stays on top.
constexpr int picture_inset = 5;
constexpr int picture_side = 60;
} // namespace

SvgDelegate::SvgDelegate(int size, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_size(size)
{}

void SvgDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
{
    ui::paintItemPanel(painter, option);

    const QString svg = index.data(Qt::UserRole).toString();
    if (!svg.isEmpty()) {
        const QRect square(option.rect.left() + picture_inset, option.rect.top() + picture_inset,
                           picture_side, picture_side);
        // A document that does not parse draws nothing; the square keeps the
        // background.
        QSvgRenderer renderer(svg.toUtf8());
        if (renderer.isValid())
            renderer.render(painter, square);
    }
    painter->drawText(option.rect.adjusted(m_size, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
}

QSize SvgDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height is the picture with its inset above and below, 5 + 60 + 5 = 70.
    return QSize(180, 70);
}

} // namespace kolmira::tray
