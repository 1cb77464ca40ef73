// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include "common/log.h"
#include "help/helpviewer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kolmira;
using namespace kolmira::app;
using namespace Qt::Literals::StringLiterals;

namespace {

// One recorded call of load_html_file_and_select_tree().
struct Load
{
    QString path;
    QString title;
    std::optional<QString> anchor; // the scroll target, if any
};

// A help window without web engine: it holds a document map and records
// what the main window asks of it.
class StandInViewer
    : public QMainWindow
    , public help::HelpViewer
{
public:
    explicit StandInViewer(help::DocPaths docs)
        : m_docs(std::move(docs))
    {}

    // Window and viewer are one object, so deleting the window ends the viewer too.
    QMainWindow *mainWindow() override { return this; }
    const help::DocPaths &doc_paths() const override { return m_docs; }
    void load_html_file_and_select_tree(const QString &file_path, const QString &title,
                                        const std::optional<help::ScrollTarget> &scroll) override
    {
        // Only the anchor of the scroll target is kept. No target becomes nullopt, which stays
        // distinct from an empty anchor.
        loads.append(
            {file_path, title, scroll ? std::optional<QString>(scroll->anchor) : std::nullopt});
    }
    // The scroll calls do nothing and are not recorded, so a test cannot tell whether they were
    // made.
    void scroll_to_anchor(const QString &) override {}
    void scroll_to_bottom() override {}

    QList<Load> loads;

private:
    help::DocPaths m_docs;
};

// A page that is only a label; it may name its own help chapter.
class StandInPage : public ui::Page
{
public:
    StandInPage(PageKind kind, QString helpTitle = {})
        : m_kind(kind)
        , m_label(new QLabel(u"页面"_s))
        , m_helpTitle(std::move(helpTitle))
    {}
    PageKind kind() const override { return m_kind; }
    QWidget *widget() const override { return m_label; }
    QString title() const override { return m_label->text(); }
    ui::PageSize windowSize() const override { return {QSize(600, 400), QSize(600, 400)}; }
    QString helpTitle() const override { return m_helpTitle; }

private:
    PageKind m_kind;
    QLabel *m_label; // owned by the tab once added
    QString m_helpTitle;
};

// Maps each title to "/help/<title>.html". Chapters 3.2 and 4.2 share their wording and differ
// only in the number, and the shortcut page has no chapter here on purpose of the fallback row.
help::DocPaths chapters()
{
    help::DocPaths docs;
    for (const QString &title : {u"1.1 功能与界面"_s, u"3.2 输入参数"_s, u"3.3 塔总高与图纸"_s,
                                 u"4.2 输入参数"_s, u"5逐板计算理论板"_s, u"6图解求理论板"_s})
        docs.insert(title, u"/help/"_s + title + u".html"_s);
    return docs;
}

// A file that cannot be opened gives an empty list, which the caller checks before using last().
// Skipping empty parts drops the piece after the final newline, so last() is the last entry
// written.
QStringList lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// The main window's help navigation on the program's pages, over stand-in
// viewers.
class TestHelpNavigation : public QObject
{
    Q_OBJECT

    int m_built = 0;
    // Plain pointers in the order of building. An entry dangles once the main window has dropped
    // that viewer, which is why reuseAndReplace() watches the first one through a QPointer.
    QList<StandInViewer *> m_viewers;
    QStringList m_boxes;

    // Stand-in viewers, and message boxes the test records.
    void prepare(MainWindow &w)
    {
        // Has to be set before the first help request, as that is when the viewer is built. The
        // counter shows whether a request reused a viewer or built another.
        w.setHelpViewerFactory([this](QString *) {
            ++m_built;
            auto *v = new StandInViewer(chapters());
            m_viewers.append(v);
            return v;
        });
        // Recording replaces the real dialog, which would wait for a user. A box that is not
        // critical gets a suffix, so comparing the plain text checks the icon too.
        w.setMessageBox(
            [this](QWidget *, ui::MessageIcon icon, const QString &title, const QString &text) {
                m_boxes << title + u'|' + text
                               + (icon == ui::MessageIcon::Critical ? u""_s : u" (not critical)"_s);
            });
    }

private slots:
    void initTestCase()
    {
        // unknownSectionLoadsNothing() reads the log file, so logging must be running before the
        // tests start.
        log::setConsoleEnabled(false);
        log::setup_logging();
    }

    void init()
    {
        // Runs before every data row; otherwise the counts would add up and the checks for exactly
        // one viewer would fail from the second row on.
        m_built = 0;
        m_viewers.clear();
        m_boxes.clear();
    }

    void helpButtonPerTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title"); // empty: nothing loaded
        QTest::newRow("condition") << 0 << QString();
        QTest::newRow("tray") << 1 << QString();
        QTest::newRow("plate by plate") << 2 << u"5逐板计算理论板"_s;
        QTest::newRow("graphical") << 3 << u"6图解求理论板"_s;
        QTest::newRow("shortcut, no such chapter: the first") << 4 << u"1.1 功能与界面"_s;
    }

    void helpButtonPerTab()
    {
        QFETCH(int, tab);
        QFETCH(QString, title);
        MainWindow w;
        prepare(w);
        w.show();
        w.tabs->setCurrentIndex(tab);
        QTest::mouseClick(w.help_button, Qt::LeftButton);
        QCOMPARE(m_built, 1);
        StandInViewer *v = m_viewers.first();
        QVERIFY(v->isVisible());
        // The viewer opens 10 pixels right of the main window's client area and level with its
        // top: a client area at (100, 50) puts it at (110, 50).
        QCOMPARE(v->pos(), QPoint(w.geometry().x() + 10, w.geometry().y()));
        if (title.isEmpty()) {
            QVERIFY(v->loads.isEmpty());
        } else {
            QCOMPARE(v->loads.size(), 1);
            QCOMPARE(v->loads.first().title, title);
            QCOMPARE(v->loads.first().path, u"/help/"_s + title + u".html"_s);
            QVERIFY(!v->loads.first().anchor);
        }
        QVERIFY(m_boxes.isEmpty());
    }

    void conditionPageQuestionMarks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("manholes") << u"pushButton_how_set_kfbb"_s << u"3.2 输入参数"_s << u"_1.4"_s;
        QTest::newRow("total height") << u"pushButton_how_H"_s << u"3.3 塔总高与图纸"_s << u"_1"_s;
    }

    void conditionPageQuestionMarks()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, anchor);
        MainWindow w;
        prepare(w);
        w.show();
        // The button is searched by object name within the first tab's page. A renamed button
        // gives null and stops the test before the click.
        auto *b = w.tabs->widget(0)->findChild<QPushButton *>(button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(m_built, 1);
        QCOMPARE(m_viewers.first()->loads.size(), 1);
        const Load &load = m_viewers.first()->loads.first();
        QCOMPARE(load.title, title);
        QCOMPARE(load.anchor, std::optional<QString>(anchor));
        QVERIFY(m_boxes.isEmpty()); // no "帮助功能不可用" with a host
    }

    void reuseAndReplace()
    {
        MainWindow w;
        prepare(w);
        w.show();
        // Tab 2 has a chapter of its own, so the call without arguments records a load. The call
        // with a section adds the second one to the same viewer.
        w.tabs->setCurrentIndex(2);
        w.show_help_window();
        w.show_help_window(u"3.2"_s, u"_1.4"_s);
        QCOMPARE(m_built, 1);
        QCOMPARE(m_viewers.first()->loads.size(), 2);
        QCOMPARE(w.helpViewer(), m_viewers.first());

        // Closed by the user: the next request builds a new window and the
        // old one goes.
        QPointer<QMainWindow> old = m_viewers.first();
        old->close();
        w.show_help_window();
        QCOMPARE(m_built, 2);
        QCOMPARE(w.helpViewer(), m_viewers.at(1));
        // The old window may be deleted only once events are processed, so the check keeps the
        // event loop running until the QPointer turns null or the time is up.
        QTRY_VERIFY(old.isNull());
    }

    void unknownSectionLoadsNothing()
    {
        MainWindow w;
        prepare(w);
        w.show();
        // An unknown section still opens the window; it only loads no page and logs a warning.
        w.show_help_window(u"9.9"_s, u"_1"_s);
        QCOMPARE(m_built, 1);
        QVERIFY(m_viewers.first()->loads.isEmpty());
        QVERIFY(m_viewers.first()->isVisible());
        const QStringList log = lines(u"Log/dcmain.log"_s);
        QVERIFY(!log.isEmpty());
        // The warning must be the last line of the log. endsWith() leaves out whatever the line
        // begins with.
        QVERIFY2(log.last().endsWith(u" - module - WARNING - 未找到章节: 9.9"_s),
                 qPrintable(log.last()));
    }

    void pageNamesItsOwnChapter()
    {
        // The chapter the page names, whatever its kind.
        MainWindow w(std::vector<ui::PageFactory>{});
        // By its kind alone this page would end at chapter 1.1, as the shortcut row of
        // helpButtonPerTab shows. The title it names has to win.
        w.addPage(std::make_unique<StandInPage>(PageKind::Shortcut, u"6图解求理论板"_s));
        prepare(w);
        w.show();
        QCOMPARE(w.kindOfTab(0), PageKind::Shortcut);
        w.tabs->setCurrentIndex(0);
        w.show_help_window();
        QCOMPARE(m_viewers.first()->loads.first().title, u"6图解求理论板"_s);
    }

    void viewerThatCannotBeBuilt()
    {
        MainWindow w;
        prepare(w);
        // Comes after prepare(), whose factory it replaces while the recorded message boxes stay.
        // Failure is a null viewer with the reason written through the pointer.
        w.setHelpViewerFactory([](QString *error) -> help::HelpViewer * {
            *error = u"无法加载帮助模块: 缺少文件"_s;
            return nullptr;
        });
        w.show();
        w.show_help_window();
        QCOMPARE(m_boxes, QStringList{u"错误|无法打开帮助系统：无法加载帮助模块: 缺少文件"_s});
        QVERIFY(!w.helpViewer());
    }

    void helpButton()
    {
        MainWindow w;
        QCOMPARE(w.help_button->text(), u"❓ 帮助"_s);
        QCOMPARE(w.help_button->toolTip(), u"打开帮助系统"_s);
        QCOMPARE(w.help_button->size(), QSize(70, 25));
        // The corner widget is the button's parent, a container around it, not the button itself.
        QCOMPARE(w.tabs->cornerWidget(Qt::TopRightCorner), w.help_button->parentWidget());
    }
};

QTEST_MAIN(TestHelpNavigation)
#include "tst_helpnavigation.moc"
