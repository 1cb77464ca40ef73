// SPDX-License-Identifier: GPL-3.0-or-later
// The item delegate of the picture lists (the tray page's hole patterns and
// arrangements, the VLE import window's arrangements): each entry of a combo
// box's drop-down list shows its picture, an SVG document carried under
// Qt::UserRole, with its name beside it. The closed box shows the current
// entry's name alone, as the entries carry no icon.
//
// Where the parts of an entry lie is its Layout, from the entry's top-left
// corner: the picture in `picture` at (5, 5), the name from `size` to the
// right edge, vertically centred; the entry asks for `entry`. Every entry
// takes the delegate's layout, save those given one of their own by name.
// Nothing is cached: each paint parses its picture anew (the lists hold a
// few entries).
#pragma once

#include <QHash>
#include <QRect>
#include <QSize>
#include <QStyledItemDelegate>

namespace kolmira::ui {

class SvgDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    struct Layout
    {
        QSize picture; // at (5, 5)
        int size = 0;  // where the name begins
        QSize entry;   // the entry's size hint
    };

    explicit SvgDelegate(const Layout &layout, QObject *parent = nullptr);

    // The entries named `text` take `layout` instead of the delegate's.
    void setLayoutOf(const QString &text, const Layout &layout);
    const Layout &layoutOf(const QString &text) const;

    // Where the names of the entries without a layout of their own begin.
    int size() const { return m_layout.size; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where paint puts the picture and the name of an entry with this text.
    QRect pictureRect(const QRect &entry, const QString &text) const;
    QRect textRect(const QRect &entry, const QString &text) const;

private:
    Layout m_layout;
    QHash<QString, Layout> m_own;
};

} // namespace kolmira::ui
