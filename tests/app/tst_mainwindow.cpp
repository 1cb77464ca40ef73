// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include "common/error.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace kolmira::app;
using kolmira::ui::Page;
using kolmira::ui::PageFactory;
using kolmira::ui::PageHost;
using kolmira::ui::PageResult;
using kolmira::ui::PageSize;

namespace {

// A page that is only a label, with the title and the window size it gives.
class StandIn : public Page
{
public:
    explicit StandIn(PageKind kind, const QString &title = QStringLiteral("代页"),
                     PageSize size = {QSize(900, 600), QSize(900, 600)})
        : m_kind(kind)
        , m_label(new QLabel(title))
        , m_size(size)
    {}
    PageKind kind() const override { return m_kind; }
    QWidget *widget() const override { return m_label; }
    QString title() const override { return m_label->text(); }
    PageSize windowSize() const override { return m_size; }

private:
    PageKind m_kind;
    QLabel *m_label; // owned by the tab once added
    PageSize m_size;
};

PageFactory standIn(PageKind kind, const QString &title = QStringLiteral("代页"))
{
    return [kind, title](const PageHost &) {
        return PageResult{std::make_unique<StandIn>(kind, title), {}};
    };
}

} // namespace

Q_DECLARE_METATYPE(kolmira::ui::PageSize)

// The window follows the page of its current tab: the program's pages, from
// its list, and stand-ins where a test needs a size or an order of its own.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // One tab for each page of the program's list, in the order of their
    // kinds, under their titles.
    void tabTitles()
    {
        MainWindow w;
        QCOMPARE(w.tabs->count(), int(toolPages().size()));
        QStringList titles;
        for (int i = 0; i < w.tabs->count(); ++i) {
            if (i > 0)
                QVERIFY(w.kindOfTab(i - 1) < w.kindOfTab(i));
            titles << w.tabs->tabText(i);
        }
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("板式塔工艺条件图"),
                              QStringLiteral("板式塔塔板布置图"), QStringLiteral("逐板计算理论板"),
                              QStringLiteral("图解求理论板"), QStringLiteral("简捷计算理论板")}));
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

    // The width the tab bar needs for every title and the help button.
    static int tabBarNeeds(const MainWindow &w)
    {
        return w.tabs->tabBar()->sizeHint().width()
               + w.tabs->cornerWidget(Qt::TopRightCorner)->sizeHint().width();
    }

    // A page narrower than the tab bar: the window is as high as the page
    // asks and as wide as the bar needs, never narrower.
    static void compareWidened(const MainWindow &w, QSize size, QSize minimum)
    {
        const int needs = tabBarNeeds(w);
        QCOMPARE(w.height(), size.height());
        QCOMPARE(w.minimumHeight(), minimum.height());
        QVERIFY2(w.width() >= std::max(size.width(), needs), qPrintable(QString::number(w.width())));
        QVERIFY(w.minimumWidth() >= std::max(minimum.width(), needs));
        QCOMPARE(w.width(), w.minimumWidth());
    }

    void sizePerTab()
    {
        QFETCH(int, tab);
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        MainWindow w;
        w.show();
        w.tabs->setCurrentIndex(tab);
        QCOMPARE(w.maximumSize(), maximum);
        if (size.width() < tabBarNeeds(w)) {
            compareWidened(w, size, minimum);
            return;
        }
        QCOMPARE(w.size(), size);
        QCOMPARE(w.minimumSize(), minimum);
    }

    void leavingShortcutTabMakesWindowResizableAgain()
    {
        MainWindow w;
        w.show();
        w.tabs->setCurrentIndex(4);
        w.tabs->setCurrentIndex(3);
        compareWidened(w, QSize(631, 542), QSize(610, 520));
        QCOMPARE(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // The user enlarges the window; choosing the first tab shrinks it back.
        w.resize(1200, 1000);
        w.tabs->setCurrentIndex(0);
        QCOMPARE(w.size(), QSize(850, 850));
    }

    void tabBarStyle()
    {
        MainWindow w;
        w.tabs->setCurrentIndex(2);
        QCOMPARE(w.tabs->tabBar()->styleSheet(),
                 QStringLiteral(
                     "QTabBar::tab { font-size: 12px; font-weight: bold;  min-height: 35px;}"
                     "QTabBar::tab:selected { font-size: 14px; font-weight: bold; }"));
    }

    // The tabs follow the kinds' order whatever the order of the factories,
    // also for a page added later.
    void tabsInTheOrderOfTheKinds()
    {
        MainWindow w({standIn(PageKind::Shortcut, QStringLiteral("第四")),
                      standIn(PageKind::Tray, QStringLiteral("第二")),
                      standIn(PageKind::Condition, QStringLiteral("第一"))});
        w.addPage(std::make_unique<StandIn>(PageKind::Graphical, QStringLiteral("第三")));
        QCOMPARE(w.tabs->count(), 4);
        const QList<PageKind> kinds{PageKind::Condition, PageKind::Tray, PageKind::Graphical,
                                    PageKind::Shortcut};
        const QStringList titles{QStringLiteral("第一"), QStringLiteral("第二"),
                                 QStringLiteral("第三"), QStringLiteral("第四")};
        for (int i = 0; i < kinds.size(); ++i) {
            QCOMPARE(w.kindOfTab(i), kinds[i]);
            QCOMPARE(w.tabs->tabText(i), titles[i]);
        }
        QCOMPARE(w.tabs->currentIndex(), 0);
    }

    // The window takes the size the page of the current tab gives, whatever
    // its kind: a stand-in in the condition page's place is not sized as the
    // condition page.
    void sizeThePageGives_data()
    {
        QTest::addColumn<PageSize>("given");
        QTest::addColumn<QSize>("maximum");
        const QSize none(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QTest::newRow("resizable") << PageSize{QSize(900, 500), QSize(880, 450)} << none;
        QTest::newRow("fixed") << PageSize{QSize(1000, 450), QSize(1000, 450), true}
                               << QSize(1000, 450);
    }

    void sizeThePageGives()
    {
        QFETCH(PageSize, given);
        QFETCH(QSize, maximum);
        MainWindow w(std::vector<PageFactory>{});
        w.addPage(std::make_unique<StandIn>(PageKind::Condition, QStringLiteral("代页"), given));
        w.addPage(std::make_unique<StandIn>(PageKind::Tray));
        w.show();
        w.tabs->setCurrentIndex(1);
        w.tabs->setCurrentIndex(0);
        QCOMPARE(w.size(), given.size);
        QCOMPARE(w.minimumSize(), given.minimum);
        QCOMPARE(w.maximumSize(), maximum);
    }

    // A page that cannot be set up stops the window, with its reason.
    void pageThatFailsStopsTheWindow()
    {
        const PageFactory failing = [](const PageHost &) {
            return PageResult{nullptr, QStringLiteral("表单中没有选项 1200")};
        };
        try {
            MainWindow w({standIn(PageKind::Condition), failing});
            QFAIL("the window was built without its page");
        } catch (const kolmira::Error &e) {
            QVERIFY2(e.message().contains(QStringLiteral("表单中没有选项 1200")),
                     qPrintable(e.message()));
        }
    }

    void conditionPageIsFirstTab()
    {
        MainWindow w;
        QVERIFY(w.tabs->count() >= 1);
        QCOMPARE(w.kindOfTab(0), PageKind::Condition);
        QWidget *page = w.pageWidget(0);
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

    void trayPageIsSecondTab()
    {
        MainWindow w;
        QVERIFY(w.tabs->count() >= 2);
        QCOMPARE(w.kindOfTab(1), PageKind::Tray);
        QCOMPARE(w.tabs->tabText(1), QStringLiteral("板式塔塔板布置图"));
        QWidget *page = w.pageWidget(1);
        QCOMPARE(page->objectName(), QStringLiteral("centralwidget"));
        QCOMPARE(page->window(), &w);
        auto *zones = page->findChild<QTabWidget *>(QStringLiteral("tb_tabWidget"));
        QVERIFY(zones);
        QCOMPARE(zones->count(), 5);
        // The tray page styles its zone tabs itself.
        QVERIFY(zones->tabBar()->styleSheet().contains(QStringLiteral("font-size: 13px")));
    }

    void plateByPlatePageHasItsTab()
    {
        MainWindow w;
        int at = -1;
        for (int i = 0; i < w.tabs->count(); ++i)
            if (w.kindOfTab(i) == PageKind::PlateByPlate)
                at = i;
        QCOMPARE(at, 2); // after the condition diagram's and the tray's
        QCOMPARE(w.tabs->tabText(at), QStringLiteral("逐板计算理论板"));
        QWidget *page = w.pageWidget(at);
        QCOMPARE(page->objectName(), QStringLiteral("centralwidget"));
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("pushButton_cal")));
        QCOMPARE(page->window(), &w);
    }

    void graphicalPageHasItsTab()
    {
        MainWindow w;
        int at = -1;
        for (int i = 0; i < w.tabs->count(); ++i)
            if (w.kindOfTab(i) == PageKind::Graphical)
                at = i;
        QCOMPARE(at, 3); // after the plate-by-plate tab
        QCOMPARE(w.tabs->tabText(at), QStringLiteral("图解求理论板"));
        QWidget *page = w.pageWidget(at);
        QCOMPARE(page->objectName(), QStringLiteral("centralwidget"));
        QVERIFY(page->findChild<QTableWidget *>(QStringLiteral("tableWidget")));
        // The page's dialogs are parented to the main window.
        QCOMPARE(page->window(), &w);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
