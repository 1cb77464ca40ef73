// SPDX-License-Identifier: GPL-3.0-or-later
// Every tab of the main window whole on the screen: at the page's own size on
// a large screen, and on a laptop's 1366 x 768 without a panel, with a 30-px
// one, and with so little height left (600 px) that the tall pages scroll.
// The window, frame and title bar included, stays inside the screen's free
// area, the tab bar shows every title whole, the message board and every
// button can be seen whole (scrolled to, where the page is taller than the
// room), the page scrolls only when the room is smaller than the page, and
// each field that shows a result has room for its typical and its longest
// text. A tab takes the same size whichever tab was shown before it (a
// manager frames a window of a fixed size, as the shortcut page's, otherwise
// than one that can be resized).
//
// Run offscreen, the program's screens come from screens.json (a large one,
// and ones of 1366 x 768, 738 and 600). Run under Xvfb on a 1366 x 768
// display with a window manager (withwm.sh), the frame is the manager's, a
// smaller room comes from a panel along the bottom of the screen that
// reserves its height as a desktop's panel does, and a picture of the whole
// screen is kept per tab and room (页面-1366x768-<n>.png,
// 页面-1366x738-<n>.png, 页面-1366x600-<n>.png, also in
// $KOLMIRA_ARTIFACTS_DIR).
#include "app/mainwindow.h"

#include "UI/fonts.h"
#include "UI/page.h"

#include "support/cjkfonts.h"
#include "support/formtest.h"
#include "support/startfoldertest.h"
#include "support/testshard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRasterWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace kolmira;
using app::MainWindow;
using ui::PageKind;

namespace {

const QSize laptopScreen(1366, 768);
const QSize withPanel(1366, 738); // a 30-px panel

QScreen *screenWithRoom(QSize room)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->availableGeometry().size() == room)
            return s;
    return nullptr;
}

// The window shown on the screen at the tab, and what showing it brought
// handled.
bool shownOnTab(MainWindow &w, QScreen *on, int tab)
{
    w.winId();
    w.windowHandle()->setScreen(on);
    w.tabs->setCurrentIndex(tab);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    QCoreApplication::processEvents();
    return true;
}

QScreen *largeScreen()
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->geometry().width() > 1600 && s->geometry().height() > 1000)
            return s;
    return nullptr;
}

// What a line edit has for its text: its contents less the frame and the
// margins it paints its text inside.
int textRoom(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    contents = contents.marginsRemoved(edit->textMargins());
    constexpr int lineEditTextMargin = 2; // QLineEdit's own, on either side
    return contents.width() - 2 * lineEditTextMargin;
}

// Whether the user sees all of widget: nothing of it cut by a parent.
bool wholeOnScreen(const QWidget *widget)
{
    return widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect()
           && widget->window()->rect().contains(
               QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
}

// Inside the scrolled part of one of the page's own scroll areas.
bool scrolledInPage(const QWidget *widget, const QWidget *page)
{
    for (const QWidget *w = widget->parentWidget(); w && w != page; w = w->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
            area && area->viewport() == w)
            return true;
    return false;
}

struct ResultField
{
    const char *name;
    QStringList texts; // typical first, then the longest
};

// The tool pages act through their buttons and answer on a message board;
// a page of texts alone has neither.
bool actsThroughButtons(PageKind kind)
{
    for (PageKind tool : {PageKind::Condition, PageKind::Tray, PageKind::PlateByPlate,
                          PageKind::Graphical, PageKind::Shortcut})
        if (kind == tool)
            return true;
    return false;
}

// The fields of each page that show a result the page computes.
QList<ResultField> resultFields(PageKind kind)
{
    switch (kind) {
    case PageKind::Condition:
        return {{"lineEdit_H",
                 {QStringLiteral("12075.0"), QStringLiteral("123456.5"),
                  QStringLiteral("输入不完整")}},
                {"lineEdit_H1", {QStringLiteral("525"), QStringLiteral("2525")}},
                {"lineEdit_h1", {QStringLiteral("25"), QStringLiteral("50")}}};
    case PageKind::Tray:
        return {{"tb_lineEdit_real_holes", {QStringLiteral("5236"), QStringLiteral("870893")}},
                {"tb_lineEdit_lw_BI_D", {QStringLiteral("0.7"), QStringLiteral("0.72727")}},
                {"tb_lineEdit_lw",
                 {QStringLiteral("1540"), QStringLiteral("8400.5"), QStringLiteral("无实数解")}},
                {"tb_lineEdit_Wd", {QStringLiteral("286"), QStringLiteral("1950.5")}}};
    case PageKind::Shortcut:
        return {{"idc_lineEdit_jllx", {QStringLiteral("0.454"), QStringLiteral("0.208")}},
                {"idc_lineEdit_jlly", {QStringLiteral("0.454"), QStringLiteral("0.001")}}};
    default:
        break; // the others' results go to the message board, or they have none
    }
    return {};
}

bool underXvfb()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A desktop's panel along the bottom of the screen: a dock window that
// reserves its height (a strut), so that the window manager and the program
// see that much less free area.
class Panel : public QRasterWindow
{
public:
    Panel(QScreen *on, int height)
    {
        // The dock type, as Qt's xcb window knows it (QXcbWindow::Dock).
        setProperty("_q_xcb_wm_window_type", 0x000004);
        setScreen(on);
        const QRect screen = on->geometry();
        setGeometry(screen.left(), screen.bottom() + 1 - height, screen.width(), height);
        create();
        const QString id = QString::number(winId());
        // left, right, top, bottom, then the start and end of each.
        const QString strut = QStringLiteral("0, 0, 0, %1, 0, 0, 0, 0, 0, 0, %2, %3")
                                  .arg(height)
                                  .arg(screen.left())
                                  .arg(screen.right());
        m_reserved = QProcess::execute(QStringLiteral("xprop"),
                                       {QStringLiteral("-id"), id, QStringLiteral("-f"),
                                        QStringLiteral("_NET_WM_STRUT_PARTIAL"),
                                        QStringLiteral("32c"), QStringLiteral("-set"),
                                        QStringLiteral("_NET_WM_STRUT_PARTIAL"), strut})
                     == 0;
        show();
    }
    bool reserved() const { return m_reserved; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), QColor(0x30, 0x34, 0x3c));
        painter.setPen(Qt::white);
        painter.drawText(QRect(QPoint(8, 0), size()), Qt::AlignVCenter, QStringLiteral("面板"));
    }

private:
    bool m_reserved = false;
};

} // namespace

class TestPageFit : public test::StartFolderTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Offscreen, every change of the window's limits says the plugin
        // passes none on: hundreds of lines that hide what a failing row says.
        static QtMessageHandler passOn = nullptr;
        passOn = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                if (text != QLatin1String("This plugin does not support propagateSizeHints()"))
                    passOn(type, context, text);
            });
        // The program's font, as ui::set_font gives it.
        const QString family = test::useProgramFonts();
        if (!family.isEmpty())
            QApplication::setFont(QFont(family, 9));
    }

    // The sizes the window takes for a page: the page's own, widened to what
    // its widgets and the tab bar need, cut to the screen's room; a page
    // that then scrolls gets its scroll bar's width besides.
    void fitted_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QSize>("needed");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("fittedSize");
        QTest::addColumn<QSize>("fittedMinimum");
        const QSize none;
        QTest::newRow("room enough: the page's own")
            << QSize(850, 850) << QSize(850, 800) << false << QSize(800, 700) << QSize(1920, 1160)
            << QSize(850, 850) << QSize(850, 800);
        QTest::newRow("no screen: nothing cut")
            << QSize(850, 850) << QSize(850, 800) << false << QSize(800, 700) << none
            << QSize(850, 850) << QSize(850, 800);
        QTest::newRow("tab bar wider than the page")
            << QSize(631, 400) << QSize(631, 400) << false << QSize(700, 300) << QSize(1366, 743)
            << QSize(700, 400) << QSize(700, 400);
        QTest::newRow("lower room, page fits in it")
            << QSize(850, 850) << QSize(850, 800) << false << QSize(800, 700) << QSize(1366, 743)
            << QSize(850, 743) << QSize(850, 743);
        QTest::newRow("lower than the page needs: scrolls, widened by the bar")
            << QSize(600, 850) << QSize(600, 800) << false << QSize(600, 700) << QSize(1366, 575)
            << QSize(615, 575) << QSize(615, 575);
        QTest::newRow("scrolls, the page wider than the bar needs")
            << QSize(850, 850) << QSize(850, 800) << false << QSize(783, 700) << QSize(1366, 575)
            << QSize(850, 575) << QSize(850, 575);
        QTest::newRow("scrolls, widened only as far as the room")
            << QSize(1000, 850) << QSize(1000, 800) << false << QSize(1000, 700) << QSize(1010, 575)
            << QSize(1010, 575) << QSize(1010, 575);
        QTest::newRow("fixed page stays fixed at its fitted size")
            << QSize(1050, 500) << QSize(1050, 500) << true << QSize(785, 400) << QSize(1366, 450)
            << QSize(1050, 450) << QSize(1050, 450);
    }

    void fitted()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(bool, fixed);
        QFETCH(QSize, needed);
        QFETCH(QSize, room);
        QFETCH(QSize, fittedSize);
        QFETCH(QSize, fittedMinimum);
        const app::PageSize fitted = app::fittedPageSize({size, minimum, fixed}, needed, room, 15);
        QCOMPARE(fitted.size, fittedSize);
        QCOMPARE(fitted.minimum, fittedMinimum);
        QCOMPARE(fitted.fixed, fixed);
    }

    // The window on a tab takes the same size whichever tab was shown
    // before: on the laptop's screen, without and with a panel, after every
    // other tab.
    void sameFitAfterAnyTab_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QSize>("room");
        const test::TestShard shard = test::testShard();
        int rows = 0;
        const int tabs = MainWindow().tabs->count(); // every page of the program's list
        for (const QSize room : {laptopScreen, withPanel})
            for (int to = 0; to < tabs; ++to)
                for (int from = 0; from < tabs; ++from)
                    if (from != to && shard.holds(rows++))
                        QTest::addRow("%d after %d, %dx%d", to + 1, from + 1, room.width(),
                                      room.height())
                            << from << to << room;
    }

    void sameFitAfterAnyTab()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QSize, room);
        std::unique_ptr<Panel> panel;
        QScreen *on = nullptr;
        if (underXvfb()) {
            on = QGuiApplication::primaryScreen();
            if (room != laptopScreen) {
                panel = std::make_unique<Panel>(on, laptopScreen.height() - room.height());
                QVERIFY(panel->reserved());
            }
            QTRY_COMPARE(on->availableGeometry().size(), room);
        } else {
            on = screenWithRoom(room);
        }
        if (!on)
            QSKIP("no such screen here");
        // The window shown, its frame known, on tab `first`, then on `then`.
        const auto shown = [on](MainWindow &w, int first, int then) {
            w.setWindowTitle(QStringLiteral("Kolmira"));
            w.winId();
            w.windowHandle()->setScreen(on);
            w.move(on->availableGeometry().topLeft());
            w.show();
            if (!QTest::qWaitForWindowExposed(&w))
                return false;
            for (const int tab : {first, then}) {
                w.tabs->setCurrentIndex(tab);
                if (underXvfb() && !QTest::qWaitFor([&w] {
                        return w.frameGeometry().height() > w.geometry().height();
                    }))
                    return false;
                // The manager frames it anew some time after (offscreen
                // there is no frame).
                if (underXvfb())
                    QTest::qWait(100);
                QCoreApplication::processEvents();
            }
            return true;
        };
        MainWindow fresh;
        QVERIFY(shown(fresh, 0, to));
        MainWindow w;
        QVERIFY(shown(w, from, to));
        const QRect f = w.frameGeometry();
        QVERIFY2(on->availableGeometry().contains(f), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                                     .arg(f.x())
                                                                     .arg(f.y())
                                                                     .arg(f.width())
                                                                     .arg(f.height())));
        // A busy window manager may apply the last resize late.
        QTRY_COMPARE_WITH_TIMEOUT(w.size(), fresh.size(), 30000);
    }

    // A change to a tab that can be resized asks the window system for the
    // new tab's size alone: a size on the way (the last tab's fixed width
    // with the new tab's height, say) may be reported by a busy manager
    // after the one asked, and a refit for the new frame would then keep
    // it. (A fixed size the manager cannot but give.) Offscreen, where each
    // size asked reaches the window.
    void oneSizeAskedPerTab_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        MainWindow pages;
        const int tabs = pages.tabs->count();
        for (int to = 0; to < tabs; ++to) {
            pages.tabs->setCurrentIndex(to);
            if (pages.minimumSize() == pages.maximumSize())
                continue;
            for (int from = 0; from < tabs; ++from)
                if (from != to)
                    QTest::addRow("%d after %d", to + 1, from + 1) << from << to;
        }
    }

    void oneSizeAskedPerTab()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        if (underXvfb())
            QSKIP("the manager answers some sizes asked with others");
        QScreen *on = screenWithRoom(laptopScreen);
        if (!on)
            QSKIP("no such screen here");
        struct Sizes : QObject
        {
            QList<QSize> taken;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Resize)
                    taken << static_cast<QResizeEvent *>(event)->size();
                return false;
            }
        } sizes;
        MainWindow w;
        QVERIFY(shownOnTab(w, on, from));
        w.installEventFilter(&sizes);
        w.tabs->setCurrentIndex(to);
        QCoreApplication::processEvents();
        w.removeEventFilter(&sizes);
        for (const QSize &s : std::as_const(sizes.taken))
            QVERIFY2(s == w.size(), qPrintable(QStringLiteral("%1x%2 on the way to %3x%4")
                                                   .arg(s.width())
                                                   .arg(s.height())
                                                   .arg(w.width())
                                                   .arg(w.height())));
    }

    // A busy manager may answer the new tab's size, after the window took
    // it, with the size the window had (the last tab's) or one on the way
    // (the last tab's width with the new tab's height): the size is asked
    // again. Qt reports the size asked to the window at once, before the
    // window system has it, so that the window's own size says nothing of
    // what the manager did. Offscreen, where the window system's reports
    // are made here.
    void lateReportOfLastTabsSizeAskedAgain_data() { oneSizeAskedPerTab_data(); }

    void lateReportOfLastTabsSizeAskedAgain()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        if (underXvfb())
            QSKIP("the manager's own answers");
        QScreen *on = screenWithRoom(laptopScreen);
        if (!on)
            QSKIP("no such screen here");
        MainWindow w;
        QVERIFY(shownOnTab(w, on, from));
        const QSize last = w.size();
        w.tabs->setCurrentIndex(to);
        QCoreApplication::processEvents();
        const QSize asked = w.size();
        if (asked == last)
            QSKIP("the two tabs take one size");
        for (const QSize late :
             {last, QSize(last.width(), asked.height()), QSize(asked.width(), last.height())}) {
            if (late == asked)
                continue;
            w.windowHandle()->resize(late);
            QCoreApplication::processEvents(); // the report delivered
            QTRY_COMPARE(w.size(), asked);
        }
        // Any other size the window system gives it stands (a user's, say).
        const QSize own(asked.width() + 40, asked.height());
        w.windowHandle()->resize(own);
        QCoreApplication::processEvents();
        QTRY_COMPARE(w.size(), own);
        QTest::qWait(50);
        QCOMPARE(w.size(), own);
    }

    void fits_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QSize>("room"); // the screen's free area; none: a large screen
        // Every page of the program's list.
        const MainWindow pages;
        const test::TestShard shard = test::testShard();
        int rows = 0;
        for (int tab = 0; tab < pages.tabs->count(); ++tab) {
            const QString title = pages.tabs->tabText(tab);
            // A large screen, a laptop's without and with a panel, and a room
            // lower than the condition and tray pages can be: they scroll.
            for (const QSize room : {QSize(), laptopScreen, withPanel, QSize(1366, 600)}) {
                if (!shard.holds(rows++))
                    continue;
                const QString roomName
                    = room.isValid() ? QStringLiteral("%1x%2").arg(room.width()).arg(room.height())
                                     : QStringLiteral("page size");
                QTest::addRow("%d %s, %s", tab + 1, qPrintable(title), qPrintable(roomName))
                    << tab << room;
            }
        }
    }

    void fits()
    {
        QFETCH(int, tab);
        QFETCH(QSize, room);
        std::unique_ptr<Panel> panel;
        QScreen *on = nullptr;
        if (!room.isValid()) {
            on = largeScreen();
        } else if (underXvfb()) {
            on = QGuiApplication::primaryScreen();
            QCOMPARE(on->geometry().size(), laptopScreen);
            if (room != laptopScreen) {
                panel = std::make_unique<Panel>(on, laptopScreen.height() - room.height());
                QVERIFY(panel->reserved());
            }
            // The manager takes the panel's strut off the free area, or gives
            // it back after the row that had a panel.
            QTRY_COMPARE(on->availableGeometry().size(), room);
        } else {
            on = screenWithRoom(room);
        }
        if (!on)
            QSKIP("no such screen here");
        MainWindow w;
        w.setWindowTitle(QStringLiteral("Kolmira"));
        w.winId();
        w.windowHandle()->setScreen(on);
        w.move(on->availableGeometry().topLeft());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.tabs->setCurrentIndex(tab);
        const auto kind = static_cast<PageKind>(tab);
        QCOMPARE(w.kindOfTab(tab), kind);
        const ui::PageSize own = w.pageOfTab(tab)->windowSize();
        if (!room.isValid()) {
            // Room enough: the page's own size, or wider where the tab bar
            // needs it.
            QTRY_COMPARE(w.height(), own.size.height());
            QVERIFY(w.width() >= own.size.width());
        }
        if (underXvfb()) // the manager's frame, title bar and all
            QTRY_VERIFY(w.frameGeometry().height() > w.geometry().height());

        // The window, frame and all, on its screen's free area (the manager
        // tells the frame some time after the window is shown).
        const auto frameText = [&w] {
            const QRect f = w.frameGeometry();
            return QStringLiteral("frame %1,%2 %3x%4")
                .arg(f.x())
                .arg(f.y())
                .arg(f.width())
                .arg(f.height());
        };
        QTRY_VERIFY2(on->availableGeometry().contains(w.frameGeometry()), qPrintable(frameText()));
        QTest::qWait(50);
        QCoreApplication::processEvents();
        QVERIFY2(on->availableGeometry().contains(w.frameGeometry()), qPrintable(frameText()));

        // The page scrolls only where the room is smaller than the page, and
        // then the window takes all the height it has; never sideways.
        QScrollArea *scroller = w.scrollerOfTab(tab);
        QVERIFY(scroller);
        QWidget *page = w.pageWidget(tab);
        QCOMPARE(scroller->widget(), page);
        QVERIFY(!scroller->horizontalScrollBar()->isVisible());
        if (scroller->verticalScrollBar()->isVisible()) {
            QVERIFY2(room.isValid(), qPrintable(frameText()));
            QCOMPARE(w.frameGeometry().height(), on->availableGeometry().height());
            QVERIFY(scroller->viewport()->height() < page->minimumSizeHint().height());
        } else {
            QVERIFY(scroller->viewport()->height() >= page->minimumSizeHint().height());
        }

        // Every title whole, and no scroll arrows.
        QTabBar *bar = w.tabs->tabBar();
        QVERIFY(bar->sizeHint().width() + w.help_button->width() <= w.tabs->width());
        QVERIFY(bar->width() >= bar->sizeHint().width());
        QCOMPARE(bar->elideMode(), Qt::ElideNone);
        const int cornerLeft = w.help_button->mapTo(w.tabs, QPoint(0, 0)).x();
        for (int i = 0; i < bar->count(); ++i) {
            QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(bar->tabText(i)));
            QVERIFY2(bar->mapTo(w.tabs, bar->tabRect(i).topRight()).x() < cornerLeft,
                     qPrintable(bar->tabText(i)));
        }
        for (const QToolButton *arrow : bar->findChildren<QToolButton *>())
            QVERIFY(!arrow->isVisible());
        QVERIFY(wholeOnScreen(w.help_button));

        // On every inner tab of the page: its buttons and the message board,
        // each scrolled to.
        const auto seen = [&](QWidget *widget) {
            // The whole widget, not only its text cursor (ensureWidgetVisible).
            const QRect at(widget->mapTo(page, QPoint(0, 0)), widget->size());
            scroller->ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 1,
                                    at.height() / 2 + 1);
            QCoreApplication::processEvents();
            return wholeOnScreen(widget);
        };
        QList<QTabWidget *> inner = page->findChildren<QTabWidget *>();
        const int innerTabs = inner.isEmpty() ? 1 : inner.first()->count();
        for (int i = 0; i < innerTabs; ++i) {
            if (!inner.isEmpty())
                inner.first()->setCurrentIndex(i);
            QCoreApplication::processEvents();
            int checked = 0;
            for (QPushButton *button : page->findChildren<QPushButton *>()) {
                if (!button->isVisibleTo(&w) || scrolledInPage(button, page))
                    continue;
                ++checked;
                QVERIFY2(seen(button),
                         qPrintable(button->objectName() + QLatin1Char(' ') + button->text()));
            }
            const QList<QPlainTextEdit *> boards = page->findChildren<QPlainTextEdit *>();
            if (actsThroughButtons(kind)) {
                QVERIFY(checked >= 2);
                QVERIFY(!boards.isEmpty());
            }
            for (QPlainTextEdit *board : boards) {
                if (board->isVisibleTo(&w))
                    QVERIFY2(seen(board), qPrintable(board->objectName()));
            }
        }

        // The results, typical and longest, whole in their fields.
        for (const ResultField &field : resultFields(kind)) {
            auto *edit = page->findChild<QLineEdit *>(QLatin1String(field.name));
            QVERIFY2(edit, field.name);
            for (const QString &text : field.texts) {
                const int need = edit->fontMetrics().horizontalAdvance(text);
                QVERIFY2(need <= textRoom(edit),
                         qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                        .arg(QLatin1String(field.name), text)
                                        .arg(need)
                                        .arg(textRoom(edit))));
            }
        }

        if (underXvfb()) {
            // The whole screen as the user sees it: the first inner tab at
            // the top of the page, each result field with its longest text
            // (on the shortcut page a design point near the chart's right
            // edge).
            if (!inner.isEmpty())
                inner.first()->setCurrentIndex(0);
            scroller->verticalScrollBar()->setValue(0);
            for (const ResultField &field : resultFields(kind))
                page->findChild<QLineEdit *>(QLatin1String(field.name))
                    ->setText(kind == PageKind::Shortcut ? QStringLiteral("0.954")
                                                         : field.texts.last());
            QTest::qWait(200);
            const QPixmap shot = on->grabWindow(0);
            QVERIFY(!shot.isNull());
            QCOMPARE(shot.size(), laptopScreen);
            QVERIFY(test::keepPicture(shot, QStringLiteral("页面-%1x%2-%3.png")
                                                .arg(room.width())
                                                .arg(room.height())
                                                .arg(tab + 1)));
        }
    }
};

QTEST_MAIN(TestPageFit)
#include "tst_pagefit.moc"
