// SPDX-License-Identifier: GPL-3.0-or-later
#include "svgdelegate.h"

#include "itempanel.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kolmira::ui {

namespace {
// Paints a list entry as a panel, then its SVG picture, then its name, and reports the size the
// entry needs. Painting and size hint both find their geometry through layoutOf, keyed by the
// entry's display text, so a layout set for one name affects both alike. The picture's inset from
// the entry's corner is fixed here for every layout.
constexpr int picture_inset = 5;
} // namespace

SvgDelegate::SvgDelegate(const Layout &layout, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_layout(layout)
{}

void SvgDelegate::setLayoutOf(const QString &text, const Layout &layout)
{
    m_own.insert(text, layout);
}

// Falls back to the shared layout when the name has none of its own. The reference may point into
// the hash, so don't hold it across a call to setLayoutOf.
const SvgDelegate::Layout &SvgDelegate::layoutOf(const QString &text) const
{
    const auto own = m_own.constFind(text);
    return own != m_own.cend() ? *own : m_layout;
}

QRect SvgDelegate::pictureRect(const QRect &entry, const QString &text) const
{
    return QRect(entry.topLeft() + QPoint(picture_inset, picture_inset), layoutOf(text).picture);
}

QRect SvgDelegate::textRect(const QRect &entry, const QString &text) const
{
    // Moves only the left edge: an entry 180 wide with size 90 leaves the right-hand 90 for the
    // name.
    return entry.adjusted(layoutOf(text).size, 0, 0, 0);
}

void SvgDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
{
    // The panel must come first, since the picture and the name are drawn over it.
    paintItemPanel(painter, option);

    const QString picture = index.data(Qt::UserRole).toString();
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!picture.isEmpty()) {
        // A document that does not parse draws nothing; the entry keeps its
        // background there.
        QSvgRenderer renderer(picture.toUtf8());
        if (renderer.isValid())
            renderer.render(painter, QRectF(pictureRect(option.rect, text)));
    }
    painter->drawText(textRect(option.rect, text), Qt::AlignVCenter | Qt::AlignLeft, text);
}

QSize SvgDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return layoutOf(index.data(Qt::DisplayRole).toString()).entry;
}

} // namespace kolmira::ui
