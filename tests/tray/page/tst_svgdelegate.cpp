// SPDX-License-Identifier: GPL-3.0-or-later
// The picture delegate painted into an image: where the sketch and the
// caption land, what a selected row looks like, and rows with a missing or
// broken picture or no caption.
#include "tray/page/holepictures.h"
#include "tray/page/svgdelegate.h"

#include <QtTest>

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

using namespace kolmira::tray;
using namespace Qt::StringLiterals;

namespace {

const QRect Square(5, 5, 60, 60);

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
    SvgDelegate delegate(size);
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
};

void TestSvgDelegate::rows_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QVariant>("svg");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("textFrom"); // -1: no text
    const QString a = tb_svg_data().value(u"A"_s);
    const QString isosceles = tb_svg_data().value(u"等腰三角叉排"_s);
    QTest::newRow("pattern: text right of the picture")
        << 70 << QVariant(a) << u"A"_s << true << 70;
    QTest::newRow("arrangement: text inside the square")
        << 50 << QVariant(isosceles) << u"Wd"_s << true << 50;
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
    const QImage image = paintRow(70, tb_svg_data().value(u"B"_s), u"B"_s, true, wholeRow);
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(QColor(image.pixel(175, 2)), highlight);
    QCOMPARE(QColor(image.pixel(2, 67)), highlight);
}

void TestSvgDelegate::sizeHint()
{
    SvgDelegate delegate(50);
    QStandardItemModel model;
    model.appendRow(new QStandardItem(u"a long caption that would need more room than 180"_s));
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)), QSize(180, 70));
    QCOMPARE(SvgDelegate(70).sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(180, 70));
}

QTEST_MAIN(TestSvgDelegate)
#include "tst_svgdelegate.moc"
