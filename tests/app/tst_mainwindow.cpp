// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kolmira::app;

// The window follows the page of its current tab; pages are stand-ins here so
// the sizing is tested for every kind of page, whichever pages exist yet.
class TestMainWindow : public QObject
{
    Q_OBJECT

    // The pages that are not built yet get stand-ins after the real ones.
    static void addAllKinds(MainWindow &w)
    {
        const std::vector<PageKind> all{PageKind::Condition, PageKind::Tray, PageKind::PlateByPlate,
                                        PageKind::Graphical, PageKind::Shortcut};
        for (std::size_t i = static_cast<std::size_t>(w.tabs->count()); i < all.size(); ++i)
            w.add_page(all[i], new QLabel(page_title(all[i])));
    }

private slots:
    void tabTitles()
    {
        MainWindow w;
        addAllKinds(w);
        const QStringList expected{QStringLiteral("板式塔工艺条件图"),
                                   QStringLiteral("板式塔塔板布置图"),
                                   QStringLiteral("逐板计算理论板"), QStringLiteral("图解求理论板"),
                                   QStringLiteral("简洁计算理论板")};
        QCOMPARE(w.tabs->count(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w.tabs->tabText(i), expected[i]);
    }

    void startSize()
    {
        MainWindow w;
        QCOMPARE(w.size(), QSize(850, 850));
        QCOMPARE(w.minimumSize(), QSize(850, 800));
        QCOMPARE(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(w.main_layout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(w.main_layout->spacing(), 0);
    }

    void sizePerTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        const QSize none(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QTest::newRow("tray") << 1 << QSize(790, 780) << QSize(790, 760) << none;
        QTest::newRow("plate by plate") << 2 << QSize(631, 400) << QSize(631, 400) << none;
        QTest::newRow("graphical") << 3 << QSize(631, 542) << QSize(610, 520) << none;
        QTest::newRow("shortcut fixed")
            << 4 << QSize(1050, 500) << QSize(1050, 500) << QSize(1050, 500);
    }

    void sizePerTab()
    {
        QFETCH(int, tab);
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        MainWindow w;
        addAllKinds(w);
        w.show();
        w.tabs->setCurrentIndex(tab);
        QCOMPARE(w.size(), size);
        QCOMPARE(w.minimumSize(), minimum);
        QCOMPARE(w.maximumSize(), maximum);
    }

    void leavingShortcutTabMakesWindowResizableAgain()
    {
        MainWindow w;
        addAllKinds(w);
        w.show();
        w.tabs->setCurrentIndex(4);
        w.tabs->setCurrentIndex(3);
        QCOMPARE(w.size(), QSize(631, 542));
        QCOMPARE(w.minimumSize(), QSize(610, 520));
        QCOMPARE(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // The user enlarges the window; choosing the first tab shrinks it back.
        w.resize(1200, 1000);
        w.tabs->setCurrentIndex(0);
        QCOMPARE(w.size(), QSize(850, 850));
    }

    void tabBarStyle()
    {
        MainWindow w;
        addAllKinds(w);
        w.tabs->setCurrentIndex(2);
        QCOMPARE(w.tabs->tabBar()->styleSheet(),
                 QStringLiteral(
                     "QTabBar::tab { font-size: 12px; font-weight: bold;  min-height: 35px;}"
                     "QTabBar::tab:selected { font-size: 14px; font-weight: bold; }"));
    }

    void conditionPageIsFirstTab()
    {
        MainWindow w;
        QVERIFY(w.tabs->count() >= 1);
        QCOMPARE(w.kind_of_tab(0), PageKind::Condition);
        QWidget *page = w.tabs->widget(0);
        QCOMPARE(page->objectName(), QStringLiteral("centralwidget"));
        // The page reaches the main window as the top-level window of its widget.
        QCOMPARE(page->window(), &w);
        auto *inner = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(inner);
        QCOMPARE(inner->tabBar()->styleSheet(),
                 QStringLiteral(
                     "QTabBar::tab { font-size: 11px; font-weight: bold;  min-height: 30px;}"
                     "QTabBar::tab:selected { font-size: 13px; font-weight: bold; }"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
