// SPDX-License-Identifier: GPL-3.0-or-later
#include "helptestutil.h"

#include "help/linkrouting.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kolmira::help;
using namespace Qt::Literals::StringLiterals;

// Builds a real folder tree on disk once and checks where routeNavigation sends each URL, which
// requests requestAllowed lets through, and how pathInside compares paths. initTestCase must run
// first, as Qt Test ensures, because it fills the root path and result table that the routing
// tests share. The two table-driven tests take their rows from the matching _data functions, each
// row pairing a URL with its expected outcome. The remaining two tests cover fragments and path
// prefixes directly.
Q_DECLARE_METATYPE(kolmira::help::NavigationKind)
Q_DECLARE_METATYPE(kolmira::help::RouteAction)

// Routing over a small help folder with a page, a sibling, files that are
// no pages, a page outside the folder and a link leading out of it.
class TestLinkRouting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Canonical path of the help folder, empty until initTestCase has run. It is canonical because
    // the temporary folder may itself lie behind a symbolic link, and the expected document paths
    // are canonical too.
    QString m_root;
    // Keys search_result_0 to search_result_4. The tests compare only the number of a routed
    // result, so the /docN.html values need not exist on disk.
    QHash<QString, QString> m_results;

    // Dot segments in the relative path stay in the URL, so the rows with ".." hand them to the
    // code under test unresolved.
    QString url_of(const QString &relative) const
    {
        return QUrl::fromLocalFile(m_tmp.filePath(relative)).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // c.htm and d.HTML really exist, so their refusal below tests the suffix and not a missing
        // file.
        for (const QString &f :
             {u"help/A/a.html"_s, u"help/A/b.html"_s, u"help/A/c.htm"_s, u"help/A/d.HTML"_s,
              u"help/A/search_result_1.html"_s, u"out/x.html"_s})
            QVERIFY(helptest::writePage(m_tmp.path(), f, f));
        QVERIFY(helptest::writeFile(m_tmp.path(), u"help/A/pic.png"_s, "png"));
        // The link has a page's name and an existing target, so only resolving it shows that it
        // leaves the help folder.
        QVERIFY(QFile::link(m_tmp.filePath(u"out/x.html"_s), m_tmp.filePath(u"help/A/link.html"_s)));
        // This must follow the writes above: canonicalFilePath returns an empty string for a
        // folder that does not exist yet.
        m_root = QFileInfo(m_tmp.filePath(u"help"_s)).canonicalFilePath();
        for (int n = 0; n < 5; ++n)
            m_results.insert(u"search_result_%1"_s.arg(n), u"/doc%1.html"_s.arg(n));
    }

    void routing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<NavigationKind>("kind");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<RouteAction>("action");
        // Compared only for OpenDocument and OpenResult; in other rows it stays empty.
        QTest::addColumn<QString>("detail"); // path relative to the fixture, or result number
        // Compared only when the action is Refuse, so false in an accepting or opening row asserts
        // nothing.
        QTest::addColumn<bool>("logged");
        const auto click = NavigationKind::LinkClicked;
        const auto typed = NavigationKind::Typed;
        QTest::newRow("page set as text") << u"data:text/html;charset=UTF-8,%3Cp%3E"_s << typed
                                          << true << RouteAction::Accept << QString() << false;
        // Same URL as the row before; only the navigation kind differs, so the kind alone must
        // turn Accept into Refuse.
        QTest::newRow("the view's own back")
            << u"data:text/html;charset=UTF-8,%3Cp%3E"_s << NavigationKind::BackForward << true
            << RouteAction::Refuse << QString() << false;
        // Of the four web rows only this one, a click in the main frame, opens externally. The
        // frame, redirect and script rows are refused without a log entry, unlike the unsupported
        // schemes after them.
        QTest::newRow("web link clicked") << u"https://example.org/a"_s << click << true
                                          << RouteAction::OpenExternal << QString() << false;
        QTest::newRow("web frame") << u"http://example.org/"_s << click << false
                                   << RouteAction::Refuse << QString() << false;
        QTest::newRow("web redirect") << u"http://example.org/"_s << NavigationKind::Redirect
                                      << true << RouteAction::Refuse << QString() << false;
        QTest::newRow("scripted web navigation")
            << u"http://example.org/"_s << NavigationKind::Other << true << RouteAction::Refuse
            << QString() << false;
        QTest::newRow("mailto") << u"mailto:a@example.org"_s << click << true << RouteAction::Refuse
                                << QString() << true;
        QTest::newRow("unknown scheme") << u"ms-settings:display"_s << click << true
                                        << RouteAction::Refuse << QString() << true;
        // Refused as a page to navigate to, though requestAllowed accepts the same URL as a
        // resource.
        QTest::newRow("resource scheme") << u"qrc:///qtwebchannel/qwebchannel.js"_s << click << true
                                         << RouteAction::Refuse << QString() << true;
        QTest::newRow("sibling page") << url_of(u"help/A/b.html"_s) << click << true
                                      << RouteAction::OpenDocument << u"help/A/b.html"_s << false;
        // The URL of the row before, but a frame loads the page in place instead of opening it as
        // a document.
        QTest::newRow("sibling page in a frame") << url_of(u"help/A/b.html"_s) << click << false
                                                 << RouteAction::Accept << QString() << false;
        QTest::newRow("missing page") << url_of(u"help/A/none.html"_s) << click << true
                                      << RouteAction::Refuse << QString() << true;
        QTest::newRow(".htm") << url_of(u"help/A/c.htm"_s) << click << true << RouteAction::Refuse
                              << QString() << true;
        QTest::newRow(".HTML") << url_of(u"help/A/d.HTML"_s) << click << true << RouteAction::Refuse
                               << QString() << true;
        QTest::newRow("picture") << url_of(u"help/A/pic.png"_s) << click << true
                                 << RouteAction::Refuse << QString() << true;
        QTest::newRow("folder") << url_of(u"help/A"_s) << click << true << RouteAction::Refuse
                                << QString() << true;
        QTest::newRow("page outside")
            << url_of(u"out/x.html"_s) << click << true << RouteAction::Refuse << QString() << true;
        QTest::newRow("dotted way out") << url_of(u"help/A/../../out/x.html"_s) << click << true
                                        << RouteAction::Refuse << QString() << true;
        QTest::newRow("link leading out") << url_of(u"help/A/link.html"_s) << click << true
                                          << RouteAction::Refuse << QString() << true;
        QTest::newRow("file on another host") << u"file://server/share/a.html"_s << click << true
                                              << RouteAction::Refuse << QString() << true;
        // The result name stands where a file URL carries its host, and a bare "/" after it is
        // tolerated. Kind Other is enough here, while a web address of that kind is refused.
        QTest::newRow("result fallback") << u"file://search_result_3/"_s << NavigationKind::Other
                                         << true << RouteAction::OpenResult << u"3"_s << false;
        // "03" must be read as the number 3: the table holds search_result_3 and no
        // search_result_03.
        QTest::newRow("result with zero") << u"file://search_result_03"_s << click << true
                                          << RouteAction::OpenResult << u"3"_s << false;
        QTest::newRow("result not listed") << u"file://search_result_9"_s << click << true
                                           << RouteAction::Refuse << QString() << true;
        QTest::newRow("result not a number") << u"file://search_result_x"_s << click << true
                                             << RouteAction::Refuse << QString() << true;
        QTest::newRow("result without number") << u"file://search_result_/"_s << click << true
                                               << RouteAction::Refuse << QString() << true;
        // 99999999999 exceeds the 32-bit int maximum of 2147483647, so it must be refused and not
        // wrap to some other number.
        QTest::newRow("result too large") << u"file://search_result_99999999999"_s << click << true
                                          << RouteAction::Refuse << QString() << true;
        // Result 1 is listed, so the extra path is what causes the refusal here, and the frame in
        // the row after next.
        QTest::newRow("result with a path") << u"file://search_result_1/a.html"_s << click << true
                                            << RouteAction::Refuse << QString() << true;
        QTest::newRow("result in a frame") << u"file://search_result_1"_s << click << false
                                           << RouteAction::Refuse << QString() << true;
        // Here the result-like name is in the path, not the host position, so the URL is an
        // ordinary page.
        QTest::newRow("page named like a result")
            << url_of(u"help/A/search_result_1.html"_s) << click << true
            << RouteAction::OpenDocument << u"help/A/search_result_1.html"_s << false;
    }

    void routing()
    {
        QFETCH(QString, url);
        QFETCH(NavigationKind, kind);
        QFETCH(bool, mainFrame);
        QFETCH(RouteAction, action);
        QFETCH(QString, detail);
        QFETCH(bool, logged);
        const RouteDecision d = routeNavigation(QUrl(url), kind, mainFrame, m_root, m_results);
        QCOMPARE(d.action, action);
        if (action == RouteAction::OpenDocument)
            QCOMPARE(d.path, QFileInfo(m_tmp.filePath(detail)).canonicalFilePath());
        if (action == RouteAction::OpenResult)
            QCOMPARE(d.result, detail.toInt());
        if (action == RouteAction::Refuse)
            QCOMPARE(d.logRefusal, logged);
    }

    void fragmentGoesWithThePage()
    {
        QUrl url = QUrl::fromLocalFile(m_tmp.filePath(u"help/A/b.html"_s));
        // Set separately because fromLocalFile would take a "#" in its argument as part of the
        // file name. The anchor is expected back without the "#".
        url.setFragment(u"_1.4"_s);
        const RouteDecision d = routeNavigation(url, NavigationKind::LinkClicked, true, m_root,
                                                m_results);
        QCOMPARE(d.action, RouteAction::OpenDocument);
        QCOMPARE(d.anchor, u"_1.4"_s);
    }

    void resourcesInsideTheFolderOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("page text") << u"data:text/html,x"_s << true;
        QTest::newRow("channel script") << u"qrc:///qtwebchannel/qwebchannel.js"_s << true;
        // initTestCase writes nothing under help/_pages, so ".." has to be collapsed in the text,
        // giving help/A/pic.png, before the disk is consulted.
        QTest::newRow("style sheet of a built page")
            << url_of(u"help/_pages/../A/pic.png"_s) << true;
        QTest::newRow("picture") << url_of(u"help/A/pic.png"_s) << true;
        QTest::newRow("outside") << url_of(u"out/x.html"_s) << false;
        QTest::newRow("link leading out") << url_of(u"help/A/link.html"_s) << false;
        // Inside the folder by its path, yet refused because no such file exists.
        QTest::newRow("missing") << url_of(u"help/none.css"_s) << false;
        QTest::newRow("web") << u"https://example.org/x.js"_s << false;
        QTest::newRow("other host") << u"file://server/a.css"_s << false;
    }

    void resourcesInsideTheFolderOnly()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(requestAllowed(QUrl(url), m_root), allowed);
    }

    void rootPrefixIsNoParent()
    {
        QVERIFY(pathInside(u"/h/help/a.html"_s, u"/h/help"_s));
        // "/h/help" is a textual prefix of "/h/help2", so a match must end at a path separator.
        QVERIFY(!pathInside(u"/h/help2/a.html"_s, u"/h/help"_s));
        // An empty root must contain nothing; merely appending "/" to it would make every absolute
        // path match.
        QVERIFY(!pathInside(u"/h/a.html"_s, QString()));
    }
};

QTEST_GUILESS_MAIN(TestLinkRouting)
#include "tst_linkrouting.moc"
