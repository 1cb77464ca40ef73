// SPDX-License-Identifier: GPL-3.0-or-later
// The VLE import form: its widgets, texts and fonts, the two arrangement
// pictures element by element, and its delegate's layouts and painting.
#include "UI/fonts.h"
#include "UI/svgdelegate.h"
#include "UI/vle_import_form.h"
#include "UI/vle_pictures.h"
#include "support/scratchfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using kolmira::ui::SvgDelegate;

namespace {

// The picture's drawn elements in order: "rect x y w h fill" or
// "text x y letter", and the comments as "# text".
QStringList elements(const QString &svg)
{
    // Tokens are read one by one and the matching ones become strings in document order, so a
    // comparison catches swapped elements as well as wrong values. Elements of other kinds leave
    // no entry. An attribute that is absent shows up as an empty field.
    QStringList out;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.isComment()) {
            out << u"# "_s + xml.text().trimmed().toString();
        } else if (xml.isStartElement() && xml.name() == u"rect") {
            out << u"rect %1 %2 %3 %4 %5"_s.arg(a.value(u"x"_s), a.value(u"y"_s),
                                                a.value(u"width"_s), a.value(u"height"_s),
                                                a.value(u"fill"_s));
        } else if (xml.isStartElement() && xml.name() == u"text") {
            // The attribute values are views and readElementText() moves the reader on to the
            // closing tag, so x and y are copied into strings before that call.
            const QString x = a.value(u"x"_s).toString();
            const QString y = a.value(u"y"_s).toString();
            out << u"text %1 %2 %3"_s.arg(x, y, xml.readElementText());
        } else if (xml.isStartElement() && xml.name() == u"svg") {
            out << u"svg %1 %2 %3"_s.arg(a.value(u"width"_s), a.value(u"height"_s),
                                         a.value(u"viewBox"_s));
        } else if (xml.isStartElement() && xml.name() == u"g") {
            out << u"g "_s + a.value(u"id"_s).toString();
        }
    }
    // atEnd() is also true after a parse error, which would leave a list that merely looks short.
    // The extra entry makes the comparison fail with the parser's reason.
    if (xml.hasError())
        out << u"ERROR "_s + xml.errorString();
    return out;
}

// The delegate of the form's arrangement list (its window is left to the
// end of the program).
const SvgDelegate &formDelegate()
{
    // Built on the first call, which has to come after the QApplication exists because it creates
    // widgets. Later calls return the same delegate. The local ui only holds pointers; the widgets
    // stay alive under the window.
    static const SvgDelegate *delegate = [] {
        auto *window = new QMainWindow;
        Ui_VLEImportWindow ui;
        ui.setupUi(window);
        return qobject_cast<SvgDelegate *>(ui.combobox_data_arrangement->itemDelegate());
    }();
    return *delegate;
}

// Paints one entry through the form's delegate without any view, so each pixel that is not white
// comes from the delegate. A one-row model supplies the name as text and the picture under
// Qt::UserRole, the role the form's own list uses.
QImage paintEntry(const QString &text, const QString &picture, QStyle::State state,
                  const QSize &size = QSize(220, 120))
{
    QStandardItemModel model;
    auto *item = new QStandardItem(text);
    item->setData(picture, Qt::UserRole);
    model.appendRow(item);
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. White gives the dark-pixel checks a known background.
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = state;
    option.palette = QApplication::palette();
    formDelegate().paint(&painter, option, model.index(0, 0));
    return image;
}

// qGray weighs the channels into 0..255. Black borders and letters fall below 128, while the
// header grey #f0f0f0 gives 240 and counts as background.
bool dark(QRgb p)
{
    return qGray(p) < 128;
}

// bottom() and right() are the last row and column inside the rectangle, hence <=. QRect(66, 0,
// 23, 120) covers x 66..88 and y 0..119. The rectangle must lie within the image.
bool anyDark(const QImage &image, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (dark(image.pixel(x, y)))
                return true;
    return false;
}

} // namespace

// widgets() and fonts() set up forms of their own, while rectangles() and painting() share the
// delegate from formDelegate(). The current directory is the one piece of process state that
// changes, in fonts(), and cleanup() puts it back.
class TestVleImportForm : public QObject
{
    Q_OBJECT

    QString m_home;

private slots:
    void initTestCase() { m_home = QDir::currentPath(); }
    // Runs after each data row, failed ones included, so a directory chosen by fonts() does not
    // reach the next test.
    void cleanup() { QDir::setCurrent(m_home); }

    void widgets();
    void fonts_data();
    void fonts();
    void pictures_data();
    void pictures();
    void rectangles_data();
    void rectangles();
    void painting();
};

void TestVleImportForm::widgets()
{
    QMainWindow window;
    Ui_VLEImportWindow ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), u"VLEImportWindow"_s);
    QCOMPARE(window.windowTitle(), u"通过Excel导入VLE"_s);
    QCOMPARE(window.size(), QSize(400, 200));
    QCOMPARE(window.centralWidget(), ui.centralwidget);
    QCOMPARE(ui.label_data_arrangement->text(), u"数据排列方式："_s);
    QCOMPARE(ui.pushbutton_upld_xlsx->text(), u"上传Excel文件"_s);
    QCOMPARE(ui.pushbutton_cancel->text(), u"取消"_s);
    QCOMPARE(ui.combobox_data_arrangement->minimumSize(), QSize(200, 30));
    QCOMPARE(ui.pushbutton_upld_xlsx->minimumSize(), QSize(120, 40));
    QCOMPARE(ui.pushbutton_cancel->minimumSize(), QSize(120, 40));
    // Being children of the central widget, the label, the list and the buttons are deleted
    // together with the window.
    for (QObject *o :
         std::initializer_list<QObject *>{ui.label_data_arrangement, ui.combobox_data_arrangement,
                                          ui.pushbutton_upld_xlsx, ui.pushbutton_cancel})
        QCOMPARE(o->parent(), ui.centralwidget);

    QComboBox *combo = ui.combobox_data_arrangement;
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), u"垂直"_s);
    QCOMPARE(combo->itemText(1), u"水平"_s);
    QCOMPARE(combo->currentIndex(), 0);
    // The picture travels with its entry as user data, so the delegate can draw it from the model
    // index alone.
    QCOMPARE(combo->itemData(0, Qt::UserRole).toString(), kolmira::ui::vle_svg_data()[u"垂直"_s]);
    QCOMPARE(combo->itemData(1, Qt::UserRole).toString(), kolmira::ui::vle_svg_data()[u"水平"_s]);
    auto *delegate = qobject_cast<SvgDelegate *>(combo->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->size(), 90);

    // The form connects nothing: the window does.
    window.show();
    ui.pushbutton_upld_xlsx->click();
    ui.pushbutton_cancel->click();
    QVERIFY(window.isVisible());

    // Setting the texts a second time must leave the title and the entries as they were.
    ui.retranslateUi(&window);
    QCOMPARE(window.windowTitle(), u"通过Excel导入VLE"_s);
    QCOMPARE(combo->itemText(1), u"水平"_s);

    // A window that already has a name keeps it; the unnamed window above received the form's
    // name.
    QMainWindow named;
    named.setObjectName(u"importer"_s);
    Ui_VLEImportWindow().setupUi(&named);
    QCOMPARE(named.objectName(), u"importer"_s);
}

void TestVleImportForm::fonts_data()
{
    QTest::addColumn<bool>("fontFiles");
    // Without the files first: a file that was missing is not remembered.
    QTest::newRow("without the font files") << false;
    QTest::newRow("with the font files") << true;
}

void TestVleImportForm::fonts()
{
    QFETCH(bool, fontFiles);
    QTemporaryDir empty;
    // The font files are looked up relative to the current directory, so this has to happen before
    // setupUi() creates the fonts.
    QDir::setCurrent(fontFiles ? kolmira::test::runDir() : empty.path());
    QMainWindow window;
    Ui_VLEImportWindow ui;
    ui.setupUi(&window);
    // QFontInfo reports the family really used, not the one asked for. Without the files that is
    // expected to be the family of the default font.
    const QString family = fontFiles ? u"Noto Sans CJK SC"_s : QFontInfo(QFont()).family();
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui.label_data_arrangement, ui.combobox_data_arrangement,
                                          ui.pushbutton_upld_xlsx, ui.pushbutton_cancel}) {
        // Size and weight are those requested and hold in both rows; only the resolved family
        // depends on the files.
        QCOMPARE(w->font().pointSize(), 9);
        QVERIFY(w->font().bold());
        QCOMPARE(QFontInfo(w->font()).family(), family);
    }
}

void TestVleImportForm::pictures_data()
{
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QStringList>("expected");

    // Builds the expected entries of the six data rows, which both pictures share apart from the
    // direction in which they run.
    auto cells = [](bool vertical) {
        QStringList out{u"# 数据行"_s, u"g data-rows"_s};
        for (int k = 1; k <= 6; ++k) {
            // The data cells follow the 80 units of the header in steps of 55: the first starts at
            // 80, the sixth at 355 and ends at 410, the length of the table.
            const int at = 80 + 55 * (k - 1);
            out << u"# 第%1行"_s.arg(k);
            // Vertical cells of one row share y and sit side by side at x 20 and 70. Horizontal
            // ones share x and sit above each other at y 57 and 107.
            if (vertical)
                out << u"rect 20 %1 50 55 white"_s.arg(at) << u"rect 70 %1 50 55 white"_s.arg(at);
            else
                out << u"rect %1 57 55 50 white"_s.arg(at) << u"rect %1 107 55 50 white"_s.arg(at);
        }
        return out;
    };
    // The picture's own comments are part of the expected list, so editing one in the SVG means
    // editing it here too.
    QTest::newRow("垂直") << u"垂直"_s
                          << (QStringList{u"svg 140 500 0 0 140 500"_s, u"# 表格背景"_s,
                                          u"rect 20 0 100 410 white"_s, u"# 表头行"_s,
                                          u"rect 20 0 50 80 #f0f0f0"_s, u"rect 70 0 50 80 #f0f0f0"_s,
                                          u"# 表头文字"_s, u"text 45 50 x"_s, u"text 95 50 y"_s}
                              + cells(true)
                              + QStringList{u"# 表格外边框"_s, u"rect 20 0 100 410 none"_s});
    QTest::newRow("水平") << u"水平"_s
                          << (QStringList{u"svg 500 140 0 0 500 140"_s, u"# 表格背景"_s,
                                          u"rect 0 57 410 100 white"_s, u"# 表头行"_s,
                                          u"rect 0 57 80 50 #f0f0f0"_s,
                                          u"rect 0 107 80 50 #f0f0f0"_s,
                                          u"# 表头文字 - 保持字体方向不变"_s, u"text 40 97 x"_s,
                                          u"text 40 142 y"_s}
                              + cells(false)
                              + QStringList{u"# 表格外边框"_s, u"rect 0 57 410 100 none"_s});
}

void TestVleImportForm::pictures()
{
    QFETCH(QString, arrangement);
    QFETCH(QStringList, expected);
    const QString svg = kolmira::ui::vle_svg_data().value(arrangement);
    QVERIFY(!svg.startsWith(u"<?xml"_s));
    QVERIFY(svg.contains(u"xmlns=\"http://www.w3.org/2000/svg\""_s));
    QCOMPARE(elements(svg), expected);
    // elements() only reads the XML; this shows that Qt's renderer accepts the picture as well.
    QVERIFY(QSvgRenderer(svg.toUtf8()).isValid());
}

void TestVleImportForm::rectangles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<int>("textLeft");
    QTest::addColumn<QSize>("hint");
    // The numbers hang together: the height 120 is the picture's 110 with 5 above and below, and
    // each hint is 90 wider than the left edge of the name, 90 + 90 = 180 and 130 + 90 = 220.
    QTest::newRow("垂直") << u"垂直"_s << QRect(5, 5, 60, 110) << 90 << QSize(180, 120);
    QTest::newRow("水平") << u"水平"_s << QRect(5, 5, 130, 65) << 130 << QSize(220, 120);
    // A name other than the form's two gets the same layout as 垂直.
    QTest::newRow("another text") << u"对角"_s << QRect(5, 5, 60, 110) << 90 << QSize(180, 120);
}

// The form's delegate lays its entries out by their names (where that puts
// the picture and the name: tst_svgdelegate).
void TestVleImportForm::rectangles()
{
    QFETCH(QString, text);
    QFETCH(QRect, picture);
    QFETCH(int, textLeft);
    QFETCH(QSize, hint);
    const SvgDelegate::Layout &layout = formDelegate().layoutOf(text);
    // The corner (5, 5) is added here, since the layout is asked only for the picture's extent.
    QCOMPARE(QRect(QPoint(5, 5), layout.picture), picture);
    QCOMPARE(layout.size, textLeft);
    QCOMPARE(layout.entry, hint);
}

// The picture lands in its rectangle, the name right of it, nothing between;
// an entry without a picture shows its name at the same place; a selected
// entry gets the style's highlight under both.
void TestVleImportForm::painting()
{
    const QString vertical = kolmira::ui::vle_svg_data()[u"垂直"_s];
    // Pixel (16, 21), checked next, maps back to about (25.7, 72.7) on the canvas: 11 x 140 / 60
    // and 16 x 500 / 110. That is inside the header cell and under the letter's baseline at 50.
    QImage image = paintEntry(u"垂直"_s, vertical, QStyle::State_Enabled);
    // Inside the header cell "x" (x 20..70, y 0..80 of 140 x 500, scaled into
    // 60 x 110 at (5, 5)), below its letter: the header grey.
    QCOMPARE(QColor(image.pixel(16, 21)), QColor(0xf0, 0xf0, 0xf0));
    QVERIFY(anyDark(image, QRect(5, 5, 60, 110)));   // borders and letters
    QVERIFY(!anyDark(image, QRect(66, 0, 23, 120))); // between picture and name
    QVERIFY(anyDark(image, QRect(90, 40, 60, 40)));  // the name
    QVERIFY(!anyDark(image, QRect(0, 116, 220, 4))); // nothing below the picture

    // The same entry without its picture: the pixel that was grey must now be white, which proves
    // that the grey came from the picture. The name must not move into the free space.
    const QImage bare = paintEntry(u"垂直"_s, QString(), QStyle::State_Enabled);
    QCOMPARE(QColor(bare.pixel(16, 21)), QColor(Qt::white));
    QVERIFY(!anyDark(bare, QRect(0, 0, 89, 120)));
    QVERIFY(anyDark(bare, QRect(90, 40, 60, 40)));

    const QString horizontal = kolmira::ui::vle_svg_data()[u"水平"_s];
    image = paintEntry(u"水平"_s, horizontal, QStyle::State_Enabled);
    // The table runs from 57 to 157 of the canvas's 140 units: the renderer
    // does not clip it, so its lower edge lies just below the picture's
    // rectangle (at 5 + 157 x 65 / 140, about 78).
    QVERIFY(anyDark(image, QRect(5, 30, 110, 40)));
    QVERIFY(anyDark(image, QRect(5, 76, 110, 4)));
    QVERIFY(anyDark(image, QRect(130, 40, 60, 40)));
    // Starts at y 81, under the table's lower edge near 78, and stops at x 128, just before the
    // name at 130.
    QVERIFY(!anyDark(image, QRect(0, 81, 129, 39)));

    const QImage selected = paintEntry(u"垂直"_s, vertical,
                                       QStyle::State_Enabled | QStyle::State_Active
                                           | QStyle::State_Selected);
    // The entry is painted with State_Active, so the expected colour has to come from the
    // palette's Active group; the inactive highlight may differ.
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // A point in the lower right corner, away from both the picture and the name, so only the
    // background shows there.
    QCOMPARE(QColor(selected.pixel(200, 110)), highlight);
}

QTEST_MAIN(TestVleImportForm)
#include "tst_vle_import_form.moc"
