// SPDX-License-Identifier: GPL-3.0-or-later
// Every tab of the main window whole on the screen: at the page's own size on
// a large screen and on a 1366 x 768 one. The window stays inside the screen,
// the tab bar shows every title whole, the message board and every button are
// fully visible, and each field that shows a result has room for its typical
// and its longest text.
//
// Run offscreen, the program's screens come from screens.json (a large one
// and a 1366 x 768 one). Run under Xvfb on a 1366 x 768 display, the same
// checks run on that screen, and a picture of the whole screen is kept per tab
// (页面-1366x768-<n>.png, also in $KOLMIRA_ARTIFACTS_DIR).
#include "app/mainwindow.h"

#include "UI/fonts.h"
#include "UI/page.h"

#include "support/cjkfonts.h"
#include "support/formtest.h"
#include "support/startfoldertest.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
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

const QSize smallScreen(1366, 768);

QScreen *screenOfSize(QSize size)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->geometry().size() == size)
            return s;
    return nullptr;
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

// Inside the scrolled part of a scroll area: reached by scrolling.
bool scrolled(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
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
    case PageKind::PlateByPlate:
    case PageKind::Graphical:
        break; // their results go to the message board
    }
    return {};
}

bool underXvfb()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

class TestPageFit : public test::StartFolderTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program's font, as ui::set_font gives it.
        const QString family = test::useProgramFonts();
        if (!family.isEmpty())
            QApplication::setFont(QFont(family, 9));
    }

    void fits_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QSize>("screen");
        for (int tab = 0; tab < 5; ++tab) {
            const QString title = ui::pageTitle(static_cast<PageKind>(tab));
            QTest::addRow("%d %s, page size", tab + 1, qPrintable(title)) << tab << QSize();
            QTest::addRow("%d %s, 1366x768", tab + 1, qPrintable(title)) << tab << smallScreen;
        }
    }

    void fits()
    {
        QFETCH(int, tab);
        QFETCH(QSize, screen);
        QScreen *on = screen.isValid() ? screenOfSize(screen) : largeScreen();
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
        const app::PageSize own = app::pageSize(kind);
        if (!screen.isValid()) {
            // Room enough: the page's own size, or wider where the tab bar
            // needs it.
            QTRY_COMPARE(w.height(), own.size.height());
            QVERIFY(w.width() >= own.size.width());
        }
        QTest::qWait(50);
        QCoreApplication::processEvents();

        // The window, frame and all, on its screen.
        QVERIFY2(on->availableGeometry().contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(w.frameGeometry().x())
                                .arg(w.frameGeometry().y())
                                .arg(w.frameGeometry().width())
                                .arg(w.frameGeometry().height())));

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

        // On every inner tab of the page: its buttons and the message board.
        QWidget *page = w.tabs->currentWidget();
        QList<QTabWidget *> inner = page->findChildren<QTabWidget *>();
        const int innerTabs = inner.isEmpty() ? 1 : inner.first()->count();
        for (int i = 0; i < innerTabs; ++i) {
            if (!inner.isEmpty())
                inner.first()->setCurrentIndex(i);
            QCoreApplication::processEvents();
            int checked = 0;
            for (const QPushButton *button : page->findChildren<QPushButton *>()) {
                if (!button->isVisibleTo(&w) || scrolled(button))
                    continue;
                ++checked;
                QVERIFY2(wholeOnScreen(button),
                         qPrintable(button->objectName() + QLatin1Char(' ') + button->text()));
            }
            QVERIFY(checked >= 2);
            const QList<QPlainTextEdit *> boards = page->findChildren<QPlainTextEdit *>();
            QVERIFY(!boards.isEmpty());
            for (const QPlainTextEdit *board : boards) {
                if (board->isVisibleTo(&w))
                    QVERIFY2(wholeOnScreen(board), qPrintable(board->objectName()));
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

        if (underXvfb() && screen == smallScreen) {
            // The whole screen as the user sees it: the first inner tab, each
            // result field with its longest text (on the shortcut page a
            // design point near the chart's right edge).
            if (!inner.isEmpty())
                inner.first()->setCurrentIndex(0);
            for (const ResultField &field : resultFields(kind))
                page->findChild<QLineEdit *>(QLatin1String(field.name))
                    ->setText(kind == PageKind::Shortcut ? QStringLiteral("0.954")
                                                         : field.texts.last());
            QTest::qWait(200);
            const QPixmap shot = on->grabWindow(0);
            QVERIFY(!shot.isNull());
            QVERIFY(shot.width() <= 1366 && shot.height() <= 768);
            QVERIFY(test::keepPicture(shot, QStringLiteral("页面-1366x768-%1.png").arg(tab + 1)));
        }
    }
};

QTEST_MAIN(TestPageFit)
#include "tst_pagefit.moc"
