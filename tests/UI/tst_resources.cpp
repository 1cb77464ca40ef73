// SPDX-License-Identifier: GPL-3.0-or-later
#include "UI/resourcesmanager.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

using kolmira::ResourcesManager;

namespace {

// Sorts the icons by the checks they get: a Mark must scale freely and is drawn at 64x64, the
// other two must carry a fixed size and are drawn at twice that. The guide line colours are
// asserted for Sketch alone.
enum class Kind { Mark, Picture, Sketch }; // sketches carry the blue and red guide lines

// One expected icon. The path is held as a pointer to the ResourcesManager constant, so it is read
// only when a test dereferences it; width and height are the default size the SVG must report.
struct Entry
{
    const QString *path;
    const char *file;
    int width;
    int height;
    Kind kind;
};

// Built on the first call and shared by reference afterwards. A new icon needs a row here, and the
// two literal counts of 25 in collectionHoldsExactlyTheIcons must move with it.
const QList<Entry> &entries()
{
    using R = ResourcesManager;
    static const QList<Entry> list = {
        {&R::setup_right, "1_setup_right.svg", 16, 16, Kind::Mark},
        {&R::setup_err, "2_setup_err.svg", 16, 16, Kind::Mark},
        {&R::setup_changed, "3_setup_changed.svg", 16, 16, Kind::Mark},
        {&R::setup_start, "4_setup_start.svg", 16, 16, Kind::Mark},
        {&R::taban_lw_wd, "5_taban_lw_wd.svg", 212, 197, Kind::Sketch},
        {&R::arrow_down, "6_arrow_down.svg", 15, 60, Kind::Picture},
        {&R::taban_jyg1, "7_1taban_jyg.svg", 212, 106, Kind::Sketch},
        {&R::taban_jyg2, "7_2taban_jyg.svg", 212, 106, Kind::Sketch},
        {&R::taban_jyg3, "7_3taban_jyg.svg", 212, 106, Kind::Sketch},
        {&R::tb_ylq_1, "8_1tb_ylq.svg", 313, 314, Kind::Sketch},
        {&R::tb_ylq_3, "8_1-3tb_ylq.svg", 314, 314, Kind::Sketch},
        {&R::tb_ylq_4, "8_1-4tb_ylq.svg", 314, 314, Kind::Sketch},
        {&R::tb_ylq_5, "8_1-5tb_ylq.svg", 314, 314, Kind::Sketch},
        {&R::tb_kkq_1, "8_2tb_kkq.svg", 314, 314, Kind::Sketch},
        {&R::tb_kkq_3, "8_2-3tb_kkq.svg", 314, 314, Kind::Sketch},
        {&R::tb_kkq_4, "8_2-4tb_kkq.svg", 314, 314, Kind::Sketch},
        {&R::tb_kkq_5, "8_2-5tb_kkq.svg", 314, 314, Kind::Sketch},
        {&R::tb_adq_1, "8_3tb_adq.svg", 314, 314, Kind::Sketch},
        {&R::tb_adq_3, "8_3-3tb_adq.svg", 314, 314, Kind::Sketch},
        {&R::tb_adq_4, "8_3-4tb_adq.svg", 314, 314, Kind::Sketch},
        {&R::tb_adq_5, "8_3-5tb_adq.svg", 314, 314, Kind::Sketch},
        {&R::tb_wxq_1, "8_4tb_wxq.svg", 314, 314, Kind::Sketch},
        {&R::tb_wxq_3, "8_4-3tb_wxq.svg", 314, 314, Kind::Sketch},
        {&R::tb_wxq_4, "8_4-4tb_wxq.svg", 314, 314, Kind::Sketch},
        {&R::tb_wxq_5, "8_4-5tb_wxq.svg", 314, 314, Kind::Sketch},
    };
    return list;
}

QImage render(QSvgRenderer &renderer, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so without this fill the pixel checks would read
    // garbage wherever the SVG paints nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // Finishes the drawing while the painter is still in scope, before the image is handed back.
    painter.end();
    return image;
}

// Whether the root element sets a fixed width or height.
bool hasFixedSize(const QByteArray &svg)
{
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.attributes().hasAttribute(QStringLiteral("width"))
                   || xml.attributes().hasAttribute(QStringLiteral("height"));
    }
    // Reached for empty or malformed input, since atEnd() also turns true on a parse error. The
    // loop returns at the first start element, so a width on a nested shape never counts.
    return false;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void collectionHoldsExactlyTheIcons();
    void pathsRender_data();
    void pathsRender();
    void tabMarkBadges_data();
    void tabMarkBadges();
    void iconsAndPixmaps();
};

void TestResources::initTestCase()
{
    // The pages may each register the collection; a second call must not
    // add anything.
    kolmira::initIconResources();
    kolmira::initIconResources();
}

void TestResources::collectionHoldsExactlyTheIcons()
{
    // Hidden and system entries are listed too, so a stray dotfile in the collection fails the
    // comparison.
    const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    QCOMPARE(QDir(QStringLiteral(":/icon")).entryList(all), QStringList{QStringLiteral("icons")});

    QStringList expected;
    for (const Entry &e : entries())
        expected << QString::fromLatin1(e.file);
    expected.sort();
    QStringList listed = QDir(QStringLiteral(":/icon/icons")).entryList(all, QDir::Name);
    // Both lists go through the same QStringList sort, so the comparison doesn't depend on how
    // QDir orders names such as 8_1tb_ylq.svg and 8_1-3tb_ylq.svg.
    listed.sort();
    // The literal catches an icon dropped from both the collection and the table, which the list
    // comparison alone would let through.
    QCOMPARE(listed.size(), 25);
    QCOMPARE(listed, expected);

    // Every constant names a distinct file.
    QSet<QString> paths;
    // Inserts the strings, not the pointers: two constants with the same text would collapse into
    // one and leave 24.
    for (const Entry &e : entries())
        paths.insert(*e.path);
    QCOMPARE(paths.size(), 25);
}

void TestResources::pathsRender_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("kind");
    // The file name doubles as the row name, so a failure names its icon. The kind travels as an
    // int and is compared with cast enumerators in pathsRender.
    for (const Entry &e : entries())
        QTest::newRow(e.file) << *e.path << QString::fromLatin1(e.file) << QSize(e.width, e.height)
                              << static_cast<int>(e.kind);
}

void TestResources::pathsRender()
{
    QFETCH(QString, path);
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(int, kind);

    QCOMPARE(path, QStringLiteral(":/icon/icons/") + file);

    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray svg = f.readAll();
    // Plain ASCII keeps the drawings independent of the fonts and encodings
    // on the user's machine.
    for (char c : svg)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "non-ASCII byte in the SVG");

    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    // Holds for marks as well: with no width or height on the root, the renderer takes its default
    // size from the view box, here 16x16.
    QCOMPARE(renderer.defaultSize(), size);
    if (kind == static_cast<int>(Kind::Mark)) {
        // Tab marks must scale to whatever icon size the tab bar asks for.
        QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 16, 16));
        QVERIFY(!hasFixedSize(svg));
    } else {
        QVERIFY(hasFixedSize(svg));
    }

    // A 212x197 sketch is drawn at 424x394.
    const QSize target = kind == static_cast<int>(Kind::Mark) ? QSize(64, 64) : size * 2;
    const QImage image = render(renderer, target);
    qsizetype painted = 0;
    bool blue = false;
    bool red = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts mostly opaque pixels with at least one channel below 200, so a white or very
            // pale background doesn't pass as drawing.
            if (c.alpha() > 128 && (c.red() < 200 || c.green() < 200 || c.blue() < 200))
                ++painted;
            if (c.alpha() > 200 && c.blue() > 200 && c.red() < 90 && c.green() < 90)
                blue = true;
            if (c.alpha() > 200 && c.red() > 200 && c.green() < 90 && c.blue() < 90)
                red = true;
        }
    }
    const qsizetype area = qsizetype(target.width()) * target.height();
    // More than one percent must be drawn. For a mark the area is 4096, so 40 pixels fail (4000)
    // and 41 pass (4100).
    QVERIFY2(painted * 100 > area,
             qPrintable(QStringLiteral("only %1 of %2 pixels drawn").arg(painted).arg(area)));
    if (kind == static_cast<int>(Kind::Sketch)) {
        QVERIFY2(blue, "no blue guide line");
        QVERIFY2(red, "no red guide line");
    }
}

void TestResources::tabMarkBadges_data()
{
    // What the user reads from a tab: green for right, red for an error,
    // blue for a note, and no badge before the first check.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("badge");
    QTest::newRow("right") << ResourcesManager::setup_right << QStringLiteral("green");
    QTest::newRow("error") << ResourcesManager::setup_err << QStringLiteral("red");
    QTest::newRow("changed") << ResourcesManager::setup_changed << QStringLiteral("blue");
    QTest::newRow("start") << ResourcesManager::setup_start << QStringLiteral("none");
}

void TestResources::tabMarkBadges()
{
    QFETCH(QString, path);
    QFETCH(QString, badge);

    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    const QImage image = render(renderer, QSize(64, 64));
    // A point inside the badge, clear of the mark drawn on it.
    const QColor c = image.pixelColor(36, 53);
    QVERIFY(c.alpha() > 200);
    if (badge == QLatin1String("green")) {
        // The colour tests compare channels rather than exact values, so a shade may vary: (40,
        // 160, 80) passes as green, a grey never does.
        QVERIFY(c.green() > c.red() + 60 && c.green() > c.blue() + 30);
    } else if (badge == QLatin1String("red")) {
        QVERIFY(c.red() > c.green() + 100 && c.red() > c.blue() + 100);
    } else if (badge == QLatin1String("blue")) {
        QVERIFY(c.blue() > c.red() + 60 && c.blue() > c.green());
    } else {
        // Without a badge the point must show near-white, and the alpha check above rules out a
        // transparent hole.
        QVERIFY(c.red() > 240 && c.green() > 240 && c.blue() > 240);
    }
}

void TestResources::iconsAndPixmaps()
{
    const QIcon err = ResourcesManager::get_icon(ResourcesManager::setup_err);
    QVERIFY(!err.isNull());
    QVERIFY(!err.pixmap(QSize(16, 16)).isNull());
    QVERIFY(
        !ResourcesManager::get_icon(ResourcesManager::setup_right).pixmap(QSize(32, 32)).isNull());

    // An unknown path and an empty one must both give a null result, which callers can detect with
    // isNull().
    QVERIFY(ResourcesManager::get_icon(QStringLiteral(":/icon/icons/nope.svg")).isNull());
    QVERIFY(ResourcesManager::get_icon(QString()).isNull());
    QVERIFY(ResourcesManager::get_pixmap(QStringLiteral(":/icon/icons/nope.svg")).isNull());

    const QPixmap plan = ResourcesManager::get_pixmap(ResourcesManager::taban_lw_wd);
    QVERIFY(!plan.isNull());
    // The pixmap comes out at the SVG's own size, the same as its row in entries().
    QCOMPARE(plan.size(), QSize(212, 197));
    QVERIFY(!ResourcesManager::get_pixmap(ResourcesManager::setup_start).isNull());
}

// Creates the application object that QIcon and QPixmap need before the test slots run.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
