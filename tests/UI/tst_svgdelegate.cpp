// SPDX-License-Identifier: GPL-3.0-or-later
// The picture delegate painted into an image, in the rows of the tray
// page's lists (a square sketch of 60, rows of 180 x 70): where the sketch
// and the caption land, what a selected row looks like, and rows with a
// missing or broken picture or no caption; and the rectangles of entries
// that have a layout of their own.
#include "UI/svgdelegate.h"

#include <QtTest>

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

using kolmira::ui::SvgDelegate;
using namespace Qt::StringLiterals;

namespace {

const QRect Square(5, 5, 60, 60);

SvgDelegate::Layout rowLayout(int size)
{
    return {QSize(60, 60), size, QSize(180, 70)};
}

// Sketches drawn to the edges of their canvas: a ring and its centre lines,
// a triangle of holes.
const QString ring = u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
                     "<circle cx='50' cy='50' r='30' fill='none' stroke='#6cf' stroke-width='4'/>"
                     "<line x1='0' y1='50' x2='100' y2='50' stroke='black'/>"
                     "<line x1='50' y1='0' x2='50' y2='100' stroke='black'/></svg>"_s;
const QString triangle = u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 90 90'>"
                         "<circle cx='15' cy='75' r='15' fill='#6cf'/>"
                         "<circle cx='75' cy='75' r='15' fill='#6cf'/>"
                         "<circle cx='45' cy='15' r='15' fill='#6cf'/></svg>"_s;

// Whether the rectangle holds a pixel other than the background.
bool inked(const QImage &image, const QRect &area, QRgb background)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

// The leftmost column in which two paintings of a row differ within the
// band where a caption, centred in the row, lies; -1 where they agree.
int firstDifference(const QImage &a, const QImage &b)
{
    for (int x = 0; x < a.width(); ++x)
        for (int y = 25; y < 46; ++y)
            if (a.pixel(x, y) != b.pixel(x, y))
                return x;
    return -1;
}

// One row of a drop-down list, painted as the list's view paints it.
// wholeRow: whether the view asks for a selected row to be highlighted
// across (a combo box's list does) or under its text only.
QImage paintRow(int size, const QVariant &svg, const QString &text, bool selected = false,
                bool wholeRow = true)
{
    static QListView view;
    QStandardItemModel model;
    auto *item = new QStandardItem(text);
    if (svg.isValid())
        item->setData(svg, Qt::UserRole);
    model.appendRow(item);

    QImage image(180, 70, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 180, 70);
    option.palette = view.palette();
    option.widget = &view;
    option.showDecorationSelected = wholeRow;
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    SvgDelegate delegate(rowLayout(size));
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    return image;
}

} // namespace

class TestSvgDelegate : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void selectedRow_data();
    void selectedRow();
    void sizeHint();
    void ownLayouts_data();
    void ownLayouts();
};

void TestSvgDelegate::rows_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QVariant>("svg");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("textFrom"); // -1: no text
    const QString a = ring;
    QTest::newRow("pattern: text right of the picture")
        << 70 << QVariant(a) << u"A"_s << true << 70;
    QTest::newRow("arrangement: text inside the square")
        << 50 << QVariant(triangle) << u"Wd"_s << true << 50;
    QTest::newRow("no picture: text where it always begins")
        << 70 << QVariant() << u"B"_s << false << 70;
    QTest::newRow("empty picture text") << 50 << QVariant(u""_s) << u"B"_s << false << 50;
    QTest::newRow("picture that does not parse")
        << 70 << QVariant(u"<svg><circle"_s) << u"B"_s << false << 70;
    QTest::newRow("not SVG at all") << 70 << QVariant(u"hello"_s) << u"B"_s << false << 70;
    QTest::newRow("no text") << 70 << QVariant(a) << u""_s << true << -1;
}

void TestSvgDelegate::rows()
{
    QFETCH(int, size);
    QFETCH(QVariant, svg);
    QFETCH(QString, text);
    QFETCH(bool, picture);
    QFETCH(int, textFrom);
    const QRgb white = qRgb(255, 255, 255);
    const QImage row = paintRow(size, svg, text);
    const QImage withoutText = paintRow(size, svg, QString());
    const QImage bare = paintRow(size, QVariant(), QString());
    // The sketch fills its square and nothing beyond it.
    QCOMPARE(inked(withoutText, Square, white), picture);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 180; ++x)
            if (!Square.contains(x, y) && withoutText.pixel(x, y) != bare.pixel(x, y))
                QFAIL(qPrintable(u"ink outside the square at %1, %2"_s.arg(x).arg(y)));
    // The caption begins at the offset (a glyph's side bearing may hold it
    // off by a pixel or two), over whatever the sketch put there.
    const int first = firstDifference(row, withoutText);
    if (textFrom < 0) {
        QCOMPARE(first, -1);
        return;
    }
    QVERIFY2(first >= textFrom && first <= textFrom + 4, qPrintable(QString::number(first)));
    // Centred in the row's height: nothing of it above or below that band.
    // (The sketch's own lettering is left out: glyphs drawn by the renderer
    // may differ by a shade from one painting to the next.)
    QCOMPARE(row.copy(QRect(66, 0, 114, 25)), bare.copy(QRect(66, 0, 114, 25)));
    QCOMPARE(row.copy(QRect(66, 46, 114, 24)), bare.copy(QRect(66, 46, 114, 24)));
}

void TestSvgDelegate::selectedRow_data()
{
    QTest::addColumn<bool>("wholeRow");
    QTest::newRow("combo box's list") << true;
    // Under Fusion a row without a text of its own would show no highlight.
    QTest::newRow("view that highlights the text only") << false;
}

void TestSvgDelegate::selectedRow()
{
    QFETCH(bool, wholeRow);
    // The highlight lies behind picture and caption.
    const QImage image = paintRow(70, ring, u"B"_s, true, wholeRow);
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(QColor(image.pixel(175, 2)), highlight);
    QCOMPARE(QColor(image.pixel(2, 67)), highlight);
}

void TestSvgDelegate::sizeHint()
{
    SvgDelegate delegate(rowLayout(50));
    QStandardItemModel model;
    model.appendRow(new QStandardItem(u"a long caption that would need more room than 180"_s));
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)), QSize(180, 70));
    QCOMPARE(SvgDelegate(rowLayout(70)).sizeHint(QStyleOptionViewItem(), QModelIndex()),
             QSize(180, 70));
}

void TestSvgDelegate::ownLayouts_data()
{
    QTest::addColumn<int>("size"); // the delegate's
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<int>("textLeft");
    QTest::addColumn<QSize>("hint");
    // As the VLE import window's list: "水平" wide and low, the rest tall.
    QTest::newRow("the delegate's")
        << 90 << u"垂直"_s << QRect(5, 5, 60, 110) << 90 << QSize(180, 120);
    QTest::newRow("its own") << 90 << u"水平"_s << QRect(5, 5, 130, 65) << 130 << QSize(220, 120);
    QTest::newRow("its own whatever the delegate's size")
        << 40 << u"水平"_s << QRect(5, 5, 130, 65) << 130 << QSize(220, 120);
    QTest::newRow("another text") << 70 << u"对角"_s << QRect(5, 5, 60, 110) << 70
                                  << QSize(180, 120);
    QTest::newRow("a name only like it")
        << 70 << u"水平 "_s << QRect(5, 5, 60, 110) << 70 << QSize(180, 120);
}

// Entries named like the one given a layout of its own take it; every other
// entry the delegate's.
void TestSvgDelegate::ownLayouts()
{
    QFETCH(int, size);
    QFETCH(QString, text);
    QFETCH(QRect, picture);
    QFETCH(int, textLeft);
    QFETCH(QSize, hint);
    SvgDelegate delegate({QSize(60, 110), size, QSize(180, 120)});
    delegate.setLayoutOf(u"水平"_s, {QSize(130, 65), 130, QSize(220, 120)});
    QCOMPARE(delegate.size(), size);
    const QRect entry(10, 200, 220, 120); // an entry lower down the list
    QCOMPARE(delegate.pictureRect(entry, text), picture.translated(10, 200));
    QCOMPARE(delegate.textRect(entry, text), QRect(10 + textLeft, 200, 220 - textLeft, 120));

    QStandardItemModel model;
    model.appendRow(new QStandardItem(text));
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)), hint);
}

QTEST_MAIN(TestSvgDelegate)
#include "tst_svgdelegate.moc"
