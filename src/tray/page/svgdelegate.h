// SPDX-License-Identifier: GPL-3.0-or-later
// Paints each row of a combo box's drop-down list as a small picture drawn
// from the SVG text the item carries (under Qt::UserRole) with the item's
// text beside it. The closed box shows the current item's text alone.
#pragma once

#include <QStyledItemDelegate>

namespace kolmira::tray {

class SvgDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // size: how far from a row's left edge its text begins, in pixels. The
    // picture takes the square of 60 pixels 5 pixels in from the row's
    // top-left corner, so a size below 65 puts the text over the picture.
    explicit SvgDelegate(int size, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // 180 x 70 for every row.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    int textOffset() const { return m_size; }

private:
    const int m_size;
};

} // namespace kolmira::tray
