// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the graphical construction: the built-in schemes, the
// rotation for a kind a scheme lacks, choosing and adding schemes, the
// colours' names, and the one manager asked from a worker thread.
#include "stages/check/figcolormanager.h"

#include <QSet>
#include <QThread>
#include <QtTest>

using namespace kolmira::stages;
using namespace Qt::StringLiterals;

// Each test builds its own FigColorManager, because the chosen scheme, the added schemes and the
// rotation counter all live in the object and one lookup can change the next. The tests follow
// that counter through color_index(): it moves for a kind the scheme lacks and stays put for a
// kind it has.
class TestFigColorManager : public QObject
{
    Q_OBJECT

private slots:
    void freshManager();
    void rotation();
    void colorInfo_data();
    void colorInfo();
    void chooseSchemes();
    void colorfulScheme();
    void customSchemes();
    void lookupsFromTwoThreads();
};

void TestFigColorManager::freshManager()
{
    FigColorManager m;
    QCOMPARE(m.get_available_schemes(),
             (QStringList{u"default"_s, u"warm"_s, u"cool"_s, u"contrast"_s}));
    QCOMPARE(m.current_scheme(), u"default"_s);
    QVERIFY(m.auto_rotate());
    QCOMPARE(m.get_color(u"strip_line"_s), 4);
    QCOMPARE(m.get_color(u"distill_line"_s), 3);
    QCOMPARE(m.get_color(u"step_lines"_s), 2);
    QCOMPARE(m.get_color(u"equilibrium_curve"_s), 1);
    // The four lookups above were all answered by the scheme, so the rotation has not moved.
    QCOMPARE(m.color_index(), 0);
}

// One rotation for every kind the scheme lacks, whatever the kind.
void TestFigColorManager::rotation()
{
    FigColorManager m;
    QList<int> got;
    // Kinds are matched with their case, so "Strip_Line" is unknown. The same unknown kind gets
    // another colour each time it is asked: "diagonal_line" gets 1, then 4, then 1 again.
    for (const QString &kind : {u"diagonal_line"_s, u"Strip_Line"_s, u"anything"_s,
                                u"diagonal_line"_s, u""_s, u"x"_s, u"diagonal_line"_s})
        got << m.get_color(kind);
    QCOMPARE(got, (QList<int>{1, 2, 3, 4, 5, 6, 1}));
    // The counter goes on past the six colours while the colour wraps: count 6 gave colour 1
    // again, and count 7 gives colour 2 below.
    QCOMPARE(m.color_index(), 7);
    QCOMPARE(m.get_auto_color(), 2);
    QCOMPARE(m.color_index(), 8);
}

void TestFigColorManager::colorInfo_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("kind");
    // One code for each lookup in a row, so the length of the list is also the number of times the
    // kind is asked.
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("colorIndex");

    // The default scheme has no diagonal, so two lookups take colours 1 and 2 and leave the
    // counter at 2. The print row has one and leaves it at 0.
    QTest::newRow("default: diagonal falls back")
        << u"default"_s << u"diagonal_line"_s << QList<int>{1, 2}
        << QStringList{u"红色"_s, u"黄色"_s} << 2;
    QTest::newRow("default: stripping line") << u"default"_s << u"strip_line"_s << QList<int>{4, 4}
                                             << QStringList{u"青色"_s, u"青色"_s} << 0;
    QTest::newRow("print: diagonal") << u"print"_s << u"diagonal_line"_s << QList<int>{7, 7}
                                     << QStringList{u"白色/黑色"_s, u"白色/黑色"_s} << 0;
    QTest::newRow("presentation: stripping line")
        << u"presentation"_s << u"strip_line"_s << QList<int>{2, 2}
        << QStringList{u"黄色"_s, u"黄色"_s} << 0;
    QTest::newRow("screen: staircase") << u"screen"_s << u"step_lines"_s << QList<int>{4, 4}
                                       << QStringList{u"青色"_s, u"青色"_s} << 0;
    QTest::newRow("warm_display: rectifying line")
        << u"warm_display"_s << u"distill_line"_s << QList<int>{6, 6}
        << QStringList{u"紫色"_s, u"紫色"_s} << 0;
}

void TestFigColorManager::colorInfo()
{
    QFETCH(QString, condition);
    QFETCH(QString, kind);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, names);
    QFETCH(int, colorIndex);
    FigColorManager m;
    QVERIFY(m.auto_select_scheme(condition));
    // Asking again shows whether the colour is fixed by the scheme or moves with the rotation.
    for (int i = 0; i < codes.size(); ++i) {
        const FigColorInfo info = m.get_color_info(kind);
        QCOMPARE(info.code, codes[i]);
        QCOMPARE(info.name, names[i]);
    }
    QCOMPARE(m.color_index(), colorIndex);
}

void TestFigColorManager::chooseSchemes()
{
    FigColorManager m;
    QVERIFY(m.set_scheme(u"cool"_s));
    QCOMPARE(m.current_scheme(), u"cool"_s);
    // "custom" marks a generated scheme; it names none.
    QVERIFY(!m.set_scheme(u"custom"_s));
    // Names are matched with their case, and a refused name leaves the earlier choice in force.
    QVERIFY(!m.set_scheme(u"Default"_s));
    QCOMPARE(m.current_scheme(), u"cool"_s);
    QVERIFY(m.auto_select_scheme());
    QCOMPARE(m.current_scheme(), u"default"_s);
    // Another scheme is chosen first, so that the return to "default" can be seen. An unknown
    // condition is no failure: it answers true.
    QVERIFY(m.set_scheme(u"warm"_s));
    QVERIFY(m.auto_select_scheme(u"no such condition"_s));
    QCOMPARE(m.current_scheme(), u"default"_s);
}

void TestFigColorManager::colorfulScheme()
{
    FigColorManager m;
    // The second round generates the scheme again under the same name, which must not list it
    // twice.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(m.auto_select_scheme(u"colorful"_s));
        QCOMPARE(m.current_scheme(), u"auto_colorful"_s);
        QCOMPARE(m.get_available_schemes(), (QStringList{u"default"_s, u"warm"_s, u"cool"_s,
                                                         u"contrast"_s, u"auto_colorful"_s}));
        const FigColorScheme scheme = m.scheme(u"auto_colorful"_s);
        QCOMPARE(scheme.size(), 5);
        // Only the range and the five different values are tested, not which colour each kind
        // gets.
        QSet<int> colors;
        for (int c : scheme) {
            QVERIFY(c >= 1 && c <= 6);
            colors.insert(c);
        }
        QCOMPARE(colors.size(), 5);
    }
    // Generating a scheme takes nothing from the rotation.
    QCOMPARE(m.color_index(), 0);
}

void TestFigColorManager::customSchemes()
{
    FigColorManager m;
    FigColorManager other;
    // An existing name keeps its place in the list, but its content is replaced, not merged:
    // "step_lines" is gone afterwards and falls back to the rotation.
    m.add_custom_scheme(u"warm"_s, {{u"strip_line"_s, 8}});
    QCOMPARE(m.get_available_schemes().size(), 4);
    QCOMPARE(m.get_available_schemes().at(1), u"warm"_s);
    QCOMPARE(m.current_scheme(), u"default"_s);
    QVERIFY(m.set_scheme(u"warm"_s));
    // Code 8 has no name of its own, so the name is made from the number.
    QCOMPARE(m.get_color_info(u"strip_line"_s).name, u"颜色8"_s);
    QCOMPARE(m.get_color(u"step_lines"_s), 1); // the new scheme lacks it
    // Each manager has its own copy of the built-in table.
    QCOMPARE(other.scheme(u"warm"_s).value(u"strip_line"_s), 1);
    QCOMPARE(FigColorManager::builtInSchemes().at(1).second.value(u"strip_line"_s), 1);

    // A new name goes to the end of the list without being chosen, and a scheme with no entries
    // can still be chosen.
    m.add_custom_scheme(u"mine"_s, {});
    QCOMPARE(m.get_available_schemes().last(), u"mine"_s);
    QCOMPARE(m.current_scheme(), u"warm"_s);
    QVERIFY(m.set_scheme(u"mine"_s));
}

// The job asks from its thread while the page may ask from the GUI thread:
// every fall-back counts once.
void TestFigColorManager::lookupsFromTwoThreads()
{
    FigColorManager m;
    constexpr int each = 20000;
    QThread *worker = QThread::create([&m] {
        for (int i = 0; i < each; ++i)
            m.get_color(u"diagonal_line"_s);
    });
    worker->start();
    for (int i = 0; i < each; ++i) {
        // This kind is in the scheme and must neither move the counter nor change while the other
        // thread moves it.
        QCOMPARE(m.get_color(u"step_lines"_s), 2);
        m.get_auto_color();
    }
    // The thread has to be finished before it is deleted and before the counter is read.
    QVERIFY(worker->wait(30000));
    delete worker;
    // 20000 fall-backs from each side make 40000; an update lost between the threads would leave
    // fewer.
    QCOMPARE(m.color_index(), 2 * each);
    QCOMPARE(&figColorManager(), &figColorManager());
}

QTEST_APPLESS_MAIN(TestFigColorManager)
#include "tst_figcolormanager.moc"
