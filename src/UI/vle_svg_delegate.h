// SPDX-License-Identifier: GPL-3.0-or-later
// The item delegate of the VLE import window's arrangement list: each entry
// shows its picture (an SVG document in Qt::UserRole) with its name beside it.
//
// Entry rectangles, from the entry's top-left corner: "水平" paints its
// picture 130 x 65 at (5, 5) and its name from x = 130; any other entry
// ("垂直") paints its picture 60 x 110 at (5, 5) and its name from x = size.
// Size hints: 220 x 120 for "水平", 180 x 120 for the others. Nothing is cached:
// the list has two entries and each paint parses its picture anew.
#pragma once

#include <QRect>
#include <QStyledItemDelegate>

namespace kolmira::ui {

class SvgDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // size: where the name of an entry other than "水平" starts.
    explicit SvgDelegate(int size, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    int size() const { return m_size; }

    // Where paint puts the picture and the name of an entry with this text.
    static QRect pictureRect(const QRect &entry, const QString &text);
    QRect textRect(const QRect &entry, const QString &text) const;

private:
    int m_size;
};

} // namespace kolmira::ui
