// SPDX-License-Identifier: GPL-3.0-or-later
#include "enginetestutil.h"

#include "app/mainwindow.h"
#include "app/program.h"
#include "common/log.h"
#include "help/helploader.h"
#include "help/helpviewer.h"
#include "help/helpwindow.h"
#include "support/artifacts.h"
#include "support/scratchfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace kolmira;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the whole program and walks through its help with real clicks and keys. The test slot
// prepares a start folder and calls runProgram, and a timer set from there starts walk() inside
// the running event loop. walk() adds a name to m_steps after each view has been seen and returns
// at the first failed wait; the slot then compares the list. The constant limits each single wait
// to 20 seconds.
constexpr int waitMs = 20000;

app::MainWindow *mainWindowShown()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *m = qobject_cast<app::MainWindow *>(w); m && m->isVisible())
            return m;
    }
    return nullptr;
}

// Null while there is no main window, no viewer or no help window. jsText and shownTitle accept
// that null and give an empty text.
help::HelpWindow *helpWindowOf(app::MainWindow *main)
{
    return main && main->helpViewer()
               ? dynamic_cast<help::HelpWindow *>(main->helpViewer()->mainWindow())
               : nullptr;
}

QString jsText(help::HelpWindow *w, const QString &script)
{
    return w ? helptest::runJs(w->content_browser, script).toString() : QString();
}

// Empty until the page has finished loading, so a wait for a title cannot succeed on a half-loaded
// page.
QString shownTitle(help::HelpWindow *w)
{
    return jsText(w, u"document.readyState === 'complete' ? document.title : ''"_s);
}

// An element that is not there counts as 999 and so as not at the top; two pixels are allowed for
// rounding. w must not be null, which is why the waits test shownTitle first and join with &&.
bool atTop(help::HelpWindow *w, const QString &id)
{
    const double top = helptest::runJs(w->content_browser,
                                       u"(function () { var e = document.getElementById('%1');"
                                       " return e ? e.getBoundingClientRect().top : 999; })()"_s.arg(
                                           id))
                           .toDouble();
    return qAbs(top) <= 2.0;
}

} // namespace

// The help as a user meets it in the running program: the help button, the
// two "？" of the condition page, a search, a result and back. Where
// KOLMIRA_ARTIFACTS_DIR is set, each view is saved there as a picture (the
// whole screen on a real display, the help window offscreen).
class TestHelpWalkthrough : public QObject
{
    Q_OBJECT

    QStringList m_steps; // what was seen, in order; a failed wait ends the walk

    static void snapshot(help::HelpWindow *w, const QString &name)
    {
        // Without the variable the walk skips both the picture and the pause before it.
        if (qEnvironmentVariableIsEmpty("KOLMIRA_ARTIFACTS_DIR") || !w)
            return;
        QTest::qWait(300); // the last frame of a smooth scroll
        QPixmap shot;
        if (QGuiApplication::platformName() == u"xcb"_s)
            shot = QGuiApplication::primaryScreen()->grabWindow(0);
        else
            shot = w->grab();
        if (shot.save(name))
            test::keepArtifact(name, name);
    }

    void walk()
    {
        app::MainWindow *main = mainWindowShown();
        if (!main)
            return;
        m_steps << u"main window"_s;
        main->help_button->click();
        help::HelpWindow *w = helpWindowOf(main);
        if (!QTest::qWaitFor([&] { return shownTitle(w) == u"1.1 功能与界面"_s; }, waitMs))
            return;
        m_steps << u"help start"_s;
        snapshot(w, u"help-start.png"_s);

        auto *manholes = main->tabs->widget(0)->findChild<QPushButton *>(
            u"pushButton_how_set_kfbb"_s);
        manholes->click();
        // The button must reuse the open help window, and a second one ends the walk here.
        if (helpWindowOf(main) != w
            || !QTest::qWaitFor(
                [&] { return shownTitle(w) == u"3.2 输入参数"_s && atTop(w, u"_1.4"_s); }, waitMs))
            return;
        m_steps << u"3.2 at the manholes"_s;
        snapshot(w, u"help-3.2.png"_s);

        main->tabs->widget(0)->findChild<QPushButton *>(u"pushButton_how_H"_s)->click();
        if (!QTest::qWaitFor(
                [&] { return shownTitle(w) == u"3.3 塔总高与图纸"_s && atTop(w, u"_1"_s); }, waitMs))
            return;
        m_steps << u"3.3 at the total height"_s;
        snapshot(w, u"help-3.3.png"_s);

        w->search_box->setText(u"人孔"_s);
        QTest::keyClick(w->search_box, Qt::Key_Return);
        if (!QTest::qWaitFor(
                [&] {
                    return jsText(w, u"document.body ? document.body.innerText : ''"_s)
                        .contains(u"您的搜索"_s);
                },
                waitMs))
            return;
        m_steps << u"search results"_s;
        snapshot(w, u"help-search.png"_s);

        // Read while the results are shown, to be compared with the history after the click.
        const QString first = w->search_result_paths().value(u"search_result_0"_s);
        // The bridge is set up after the page appears, so the click waits until the script can use
        // it.
        if (!QTest::qWaitFor(
                [&] { return helptest::runJs(w->content_browser, u"!!window.bridge"_s).toBool(); },
                waitMs)
            || !helptest::clickAt(w->content_browser,
                                  u"document.querySelector('.search-result a')"_s))
            return;
        if (!QTest::qWaitFor(
                [&] {
                    // Four entries are the start page, 3.2, 3.3 and the result; the list of
                    // results adds none.
                    return w->navigation_history().entries().size() == 4
                           && w->navigation_history().entries().last() == first;
                },
                waitMs))
            return;
        m_steps << u"a result"_s;

        w->back_action->trigger();
        // For the same reason, going back from the result leads to 3.3 and not to the search.
        if (!QTest::qWaitFor([&] { return shownTitle(w) == u"3.3 塔总高与图纸"_s; }, waitMs))
            return;
        m_steps << u"back"_s;
    }

private slots:
    void helpAsAUserMeetsIt()
    {
        // A start folder of its own with the run folder's resources, so the
        // agreement record and the logs stay out of the run folder.
        test::StartFolder folder;
        QVERIFY(folder.isValid());
        const QString run = test::runDir();
        for (const QString &entry :
             {u"fonts"_s, u"logo"_s, u"Kolmira HELP"_s, u"zelbo"_s, u"PrivacyPolicy"_s})
            QVERIFY(QFile::link(QDir(run).filePath(entry), folder.path(entry)));
        QVERIFY(QDir(folder.path()).mkpath(u"LICENSE"_s));
        QFile record(folder.path(u"LICENSE/agreement_accepted.txt"_s));
        // "accepted" has 8 bytes, so a short write fails here.
        QVERIFY(record.open(QIODevice::WriteOnly) && record.write("accepted") == 8);
        // Closing flushes the record before the program starts and may read it.
        record.close();
        help::setHelpModuleFolder(run);

        const int status = app::runProgram([this] {
            // A timer of zero lets this callback return first; the walk then runs from the event
            // loop.
            QTimer::singleShot(0, [this] {
                walk();
                // Reached after a broken walk as well, so the program ends either way.
                for (QWidget *w : QApplication::topLevelWidgets())
                    w->close();
                QApplication::exit(0);
            });
        });
        // The status is 0 even if the walk stopped early; it is the list below that tells, and its
        // last name shows how far the walk came.
        QCOMPARE(status, 0);
        QCOMPARE(m_steps, (QStringList{u"main window"_s, u"help start"_s, u"3.2 at the manholes"_s,
                                       u"3.3 at the total height"_s, u"search results"_s,
                                       u"a result"_s, u"back"_s}));
    }
};

// No application object is made here, because runProgram needs to have its own and Qt allows just
// one.
QTEST_APPLESS_MAIN(TestHelpWalkthrough)
#include "tst_helpwalkthrough.moc"
