// SPDX-License-Identifier: GPL-3.0-or-later
#include "enginetestutil.h"
#include "helptestutil.h"

#include "help/helpwindow.h"
#include "support/recordingopener.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

using namespace kolmira;
using namespace kolmira::help;
using namespace Qt::Literals::StringLiterals;

namespace {

// Opens the real help window over a small folder written once in initTestCase, and checks pages,
// links, history, tree selection and search in it. The web engine works asynchronously, so the
// tests poll the page's DOM until it shows what is expected, for at most this many milliseconds.
// Each test makes its own window, while the log, the opener and the list of system calls belong to
// the test object and are reset in init(). Addresses that leave the help are watched in two
// places: the opener given to the window and Qt's own URL handling.
constexpr int waitMs = 20000;

// The paragraphs make a page taller than the view. A heading can be scrolled to the top only if
// enough content follows it, so the anchors below have filler after them.
QString filler(int paragraphs)
{
    QString out;
    for (int i = 0; i < paragraphs; ++i)
        out += u"<p>填充段落 %1，用来把页面撑长。</p>\n"_s.arg(i);
    return out;
}

} // namespace

// The window over a small help folder, in the web engine: what the view
// shows is read from its DOM, links are clicked as a user clicks them.
class TestHelpWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Set in initTestCase and the same for all tests, which only read the folder.
    QString m_help;
    // Windows log through its sink into shared records, so a test's counts hold only because
    // init() empties them.
    helptest::LogRecorder m_log;
    // Web links go to the process's opener, as in the program.
    std::unique_ptr<test::RecordingOpener> m_opener;
    // What reaches Qt's own URL handling (the engine would use it for
    // schemes it does not know).
    std::shared_ptr<QList<QUrl>> m_systemOpened = std::make_shared<QList<QUrl>>();

    // The caller owns the window, which goes at the end of the test. The services are the same for
    // each window except for the folder, which may be one that does not exist.
    std::unique_ptr<HelpWindow> make_window(const QString &helpDir)
    {
        HelpServices services;
        services.log = m_log.sink();
        services.helpDir = helpDir;
        services.openUrl = [](const QUrl &url) { return ui::openUrl(url); };
        auto w = std::make_unique<HelpWindow>(services);
        w->show();
        return w;
    }

    // The history and the result keys hold canonical paths, so expected paths are resolved the
    // same way. For a file that does not exist the result is an empty string, so use it only for
    // files that were written.
    QString path_of(const QString &relative) const
    {
        return QFileInfo(QDir(m_help).filePath(relative)).canonicalFilePath();
    }

public:
    // Called by its name, given as a string to setUrlHandler, so it must stay invokable and a new
    // name has to be changed there too.
    Q_INVOKABLE void recordSystemOpen(const QUrl &url) { m_systemOpened->append(url); }

    // The attribute has to be set before the application object exists. QTEST_MAIN calls a static
    // initMain() ahead of creating it, whereas initTestCase() would be too late.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_help = m_tmp.filePath(u"help"_s);
        QVERIFY(helptest::writeFile(m_help, u"styles.css"_s, "body { margin: 8px; }"));
        // This page sorts first in the first folder, so it is the one a new window opens; most
        // tests wait for its heading before they act. Its links cover the kinds of target the
        // window has to tell apart.
        QVERIFY(
            helptest::writePage(m_help, u"1概览/a.html"_s,
                                u"<h1>页面甲</h1>"
                                "<p><a id=\"sib\" href=\"b.html\">同级页面</a></p>"
                                "<p><a id=\"sibsec\" href=\"b.html#mid\">同级页面的小节</a></p>"
                                "<p><a id=\"out\" href=\"../../out/x.html\">目录之外</a></p>"
                                "<p><a id=\"web\" href=\"https://example.org/kolmira\">网站</a></p>"
                                "<p><a id=\"mail\" href=\"mailto:support@example.org\">邮件</a></p>"
                                "<p><a id=\"pic\" href=\"pic.png\">图片</a></p>"
                                "<p><a id=\"same\" href=\"#end\">本页末尾</a></p>"_s
                                    + filler(80) + u"<p id=\"end\">末尾</p>"_s));
        QVERIFY(helptest::writePage(m_help, u"1概览/b.html"_s,
                                    u"<h1>页面乙</h1>"_s + filler(40)
                                        + u"<h2 id=\"mid\">中间</h2>"_s + filler(40)));
        // The file name becomes the title "3.2 参数" with a blank, which is what the tree shows and
        // what the calls below pass. The id contains a full stop, so scripts look it up with
        // getElementById; in a CSS selector the stop would start a class name.
        QVERIFY(helptest::writePage(m_help, u"2参数/3.2参数.html"_s,
                                    u"<h1>人孔参数</h1><p>人孔数 NR 与人孔分布。</p>"_s + filler(60)
                                        + u"<h2 id=\"_1.4\">人孔与手孔</h2><p>人孔直径 DR。</p>"_s
                                        + filler(60)));
        QVERIFY(helptest::writePage(
            m_help, u"2参数/框架.html"_s,
            u"<h1>带框架</h1><iframe id=\"f\" src=\"http://example.org/frame\"></iframe>"_s));
        // These bytes are not valid UTF-8, so the page exists but cannot be read as text.
        QVERIFY(helptest::writeFile(m_help, u"3其他/gbk.html"_s, "<p>\xC8\xCB\xBF\xD7</p>"));
        // 240000 characters of three bytes each make 720000 bytes of valid UTF-8, so this page can
        // be refused only for its size.
        QVERIFY(helptest::writePage(m_help, u"3其他/big.html"_s, QString(240000, u'塔')));
        QVERIFY(helptest::writeFile(m_help, u"1概览/pic.png"_s, "png"));
        // Lies beside the help folder, where "../../out/x.html" leads from page a. The file is
        // there, so a refusal is due to its place and not to its absence.
        QVERIFY(helptest::writePage(m_tmp.path(), u"out/x.html"_s, u"<h1>外部</h1>"_s));
        // With these handlers Qt passes such addresses to this object, so a stray call is recorded
        // and starts no program on the machine.
        for (const QString &scheme : {u"mailto"_s, u"http"_s, u"https"_s, u"file"_s})
            QDesktopServices::setUrlHandler(scheme, this, "recordSystemOpen");
    }

    // Qt keeps a pointer to the handler object, so the handlers are removed before the test object
    // is destroyed.
    void cleanupTestCase()
    {
        for (const QString &scheme : {u"mailto"_s, u"http"_s, u"https"_s, u"file"_s})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Runs before each test and each data row, so counts start from zero every time.
    void init()
    {
        m_log.records->clear();
        m_opener.reset(); // the old recorder puts back what it found before the new one comes
        m_opener = std::make_unique<test::RecordingOpener>();
        m_systemOpened->clear();
    }

    void opensOnTheFirstDocument()
    {
        auto w = make_window(m_help);
        QCOMPARE(w->windowTitle(), u"Kolmira HELP"_s);
        // One item for each of the three folders; pages lie below them.
        QCOMPARE(w->tree_widget->topLevelItemCount(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"页面甲"_s),
                                 waitMs);
        // The page shown at the start is already a history entry, so later counts start from 1.
        QCOMPARE(w->navigation_history().entries(), QStringList{path_of(u"1概览/a.html"_s)});
        QVERIFY(!w->back_action->isEnabled() && !w->forward_action->isEnabled());
        QCOMPARE(w->tree_widget->currentItem()->text(0), u"a"_s);
    }

    void siblingLinkOpensThroughTheWindow()
    {
        auto w = make_window(m_help);
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"页面甲"_s),
                                 waitMs);
        QVERIFY(helptest::clickElement(w->content_browser, u"sib"_s));
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"页面乙"_s),
                                 waitMs);
        QCOMPARE(w->navigation_history().entries(),
                 (QStringList{path_of(u"1概览/a.html"_s), path_of(u"1概览/b.html"_s)}));
        // Following a link inside the page moves the selection in the tree too, and going back
        // moves it again.
        QCOMPARE(w->tree_widget->currentItem()->text(0), u"b"_s);
        QVERIFY(w->back_action->isEnabled());
        w->go_back();
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"页面甲"_s),
                                 waitMs);
        QCOMPARE(w->tree_widget->currentItem()->text(0), u"a"_s);
        QVERIFY(w->forward_action->isEnabled());
    }

    // An empty record means that no log line is waited for; toBrowser says whether the opener must
    // be asked.
    void linksThatOpenNothing_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("toBrowser");
        QTest::addColumn<QString>("record");
        QTest::newRow("page outside the folder") << u"out"_s << false << u"已拒绝打开链接: "_s;
        QTest::newRow("picture") << u"pic"_s << false << u"已拒绝打开链接: "_s;
        // The engine keeps mail addresses to itself: they reach neither the
        // routing nor any opener.
        QTest::newRow("mailto") << u"mail"_s << false << QString();
        QTest::newRow("web link") << u"web"_s << true << QString();
    }

    void linksThatOpenNothing()
    {
        // The help page stays; only a web link reaches the system's browser.
        QFETCH(QString, link);
        QFETCH(bool, toBrowser);
        QFETCH(QString, record);
        auto w = make_window(m_help);
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"页面甲"_s),
                                 waitMs);
        QVERIFY(helptest::clickElement(w->content_browser, link));
        if (toBrowser) {
            QTRY_COMPARE_WITH_TIMEOUT(m_opener->asked.size(), 1, waitMs);
            QCOMPARE(m_opener->asked.first(), QUrl(u"https://example.org/kolmira"_s));
        } else if (!record.isEmpty()) {
            // The log line shows that the click was dealt with. Without this wait, the checks
            // below could pass before anything had happened.
            QTRY_COMPARE_WITH_TIMEOUT(m_log.count(LogLevel::Info, record), 1, waitMs);
        }
        // That something does not happen cannot be waited for, so half a second is left for a late
        // call to show up.
        QTest::qWait(500);
        if (!toBrowser)
            QVERIFY(m_opener->asked.isEmpty());
        // Holds for the web link as well: it goes to the window's opener and not through Qt's
        // handling.
        QVERIFY(m_systemOpened->isEmpty());
        QVERIFY(helptest::bodyText(w->content_browser).contains(u"页面甲"_s));
        QCOMPARE(w->navigation_history().entries().size(), 1);
    }

    void failingBrowserIsLogged()
    {
        // Makes the opener report failure, which the window must turn into a warning with the
        // address.
        m_opener->answer = false;
        auto w = make_window(m_help);
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"页面甲"_s),
                                 waitMs);
        QVERIFY(helptest::clickElement(w->content_browser, u"web"_s));
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count(LogLevel::Warning,
                                              u"无法打开外部链接: https://example.org/kolmira"_s),
                                  1, waitMs);
    }

    // A frame loads its address without a click. That must not count as a followed link, so the
    // opener is not asked and the page around the frame stays.
    void webFrameOpensNothing()
    {
        auto w = make_window(m_help);
        w->load_html_file(path_of(u"2参数/框架.html"_s));
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"带框架"_s),
                                 waitMs);
        QTest::qWait(500);
        QVERIFY(m_opener->asked.isEmpty());
        QVERIFY(helptest::bodyText(w->content_browser).contains(u"带框架"_s));
    }

    void linkWithFragmentAndSameDocumentLink()
    {
        auto w = make_window(m_help);
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"页面甲"_s),
                                 waitMs);
        // "#end" scrolls inside the page and is no navigation of the window.
        QVERIFY(helptest::clickElement(w->content_browser, u"same"_s));
        QTRY_VERIFY_WITH_TIMEOUT(helptest::runJs(w->content_browser, u"window.scrollY"_s).toInt()
                                     > 0,
                                 waitMs);
        QCOMPARE(w->navigation_history().entries().size(), 1);
        QVERIFY(helptest::clickElement(w->content_browser, u"sibsec"_s));
        // The value is 999 as long as the view still shows page a, which has no such id. The wait
        // therefore ends only when page b is loaded and its heading is within two pixels of the
        // top.
        QTRY_VERIFY_WITH_TIMEOUT(
            qAbs(
                helptest::runJs(w->content_browser,
                                u"document.getElementById('mid') ? "
                                "document.getElementById('mid').getBoundingClientRect().top : 999"_s)
                    .toDouble())
                <= 2.0,
            waitMs);
        QCOMPARE(w->tree_widget->currentItem()->text(0), u"b"_s);
    }

    void sectionScrollsToItsAnchor()
    {
        auto w = make_window(m_help);
        const QString path = path_of(u"2参数/3.2参数.html"_s);
        // The path selects the file, the title the item in the tree, and the target the place to
        // scroll to once the page is there.
        w->load_html_file_and_select_tree(path, u"3.2 参数"_s, ScrollTarget{u"_1.4"_s});
        QTRY_VERIFY_WITH_TIMEOUT(
            qAbs(
                helptest::runJs(w->content_browser,
                                u"document.getElementById('_1.4') ? "
                                "document.getElementById('_1.4').getBoundingClientRect().top : 999"_s)
                    .toDouble())
                <= 2.0,
            waitMs);
        QCOMPARE(w->tree_widget->currentItem()->text(0), u"3.2 参数"_s);
        QCOMPARE(w->navigation_history().entries().last(), path);
        // An id the page lacks, and no id: the end of the page.
        w->load_html_file_and_select_tree(path, u"3.2 参数"_s, ScrollTarget{u"_9"_s});
        // At the end of the page the view's height plus the scrolled distance reaches the height
        // of the body, with two pixels allowed for rounding. The test for document.body covers the
        // moment during loading when there is none.
        QTRY_VERIFY_WITH_TIMEOUT(
            helptest::runJs(
                w->content_browser,
                u"!!document.body && window.innerHeight + window.scrollY >= document.body.scrollHeight - 2"_s)
                .toBool(),
            waitMs);
    }

    void searchResultThroughBridgeAndFallback_data()
    {
        QTest::addColumn<bool>("withChannel");
        QTest::newRow("bridge") << true;
        QTest::newRow("fallback address") << false;
    }

    void searchResultThroughBridgeAndFallback()
    {
        QFETCH(bool, withChannel);
        auto w = make_window(m_help);
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"页面甲"_s),
                                 waitMs);
        // The spaces around the term must be trimmed on the way; the ideographic one would
        // otherwise be part of the search.
        w->search_box->setText(u"\u3000人孔 "_s);
        QTest::keyClick(w->search_box, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser)
                                     .contains(u"返回了 1 个结果"_s),
                                 waitMs);
        // The key exists as soon as the results are shown, and its number 0 is the one passed to
        // loadSearchResult below.
        QCOMPARE(w->search_result_paths().value(u"search_result_0"_s),
                 path_of(u"2参数/3.2参数.html"_s));
        QCOMPARE(w->navigation_history().entries().size(), 1); // results are no history entry
        if (withChannel) {
            // The bridge comes up some time after the page. Calling earlier could take the other
            // way and leave the bridge untested.
            QTRY_VERIFY_WITH_TIMEOUT(helptest::runJs(w->content_browser, u"!!window.bridge"_s)
                                         .toBool(),
                                     waitMs);
            helptest::runJs(w->content_browser, u"loadSearchResult(0)"_s);
        } else {
            // Removing the bridge first forces the script onto the fallback address, which must
            // lead to the same page and the same history.
            helptest::runJs(w->content_browser, u"window.bridge = null; loadSearchResult(0)"_s);
        }
        // The results quote the page's heading: the page is there when its
        // section is.
        QTRY_VERIFY_WITH_TIMEOUT(helptest::runJs(w->content_browser,
                                                 u"!!document.getElementById('_1.4')"_s)
                                     .toBool(),
                                 waitMs);
        QCOMPARE(w->tree_widget->currentItem()->text(0), u"3.2 参数"_s);
        // The opening page and the result, with nothing for the list between them.
        QCOMPARE(w->navigation_history().entries().size(), 2);
    }

    void hostileSearchTextShowsAsText()
    {
        auto w = make_window(m_help);
        // Two traps in one text: markup that would run a script if it were inserted as HTML, and a
        // placeholder that a later filling of the page template could replace.
        w->search_box->setText(u"<img src=x onerror=\"document.title='pwned'\">{title}"_s);
        w->on_search_button_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser)
                                     .contains(u"未找到包含 \"<img src=x"_s),
                                 waitMs);
        // No image element means that the tag arrived as text and not as markup.
        QCOMPARE(helptest::runJs(w->content_browser, u"document.images.length"_s).toInt(), 0);
        QVERIFY(helptest::bodyText(w->content_browser).contains(u"{title}"_s));
        // Built pages reach the folder's style sheet.
        QCOMPARE(helptest::runJs(w->content_browser, u"document.styleSheets[0].cssRules.length"_s)
                     .toInt(),
                 1);
    }

    void pagesThatCannotBeShown_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("error");
        QTest::newRow("not UTF-8") << u"3其他/gbk.html"_s << u"文件读取失败"_s;
        QTest::newRow("too large") << u"3其他/big.html"_s << u"文档过大，无法显示"_s;
    }

    void pagesThatCannotBeShown()
    {
        QFETCH(QString, page);
        QFETCH(QString, error);
        auto w = make_window(m_help);
        // Waits for the opening page first, so that its own loading is over before the bad page is
        // asked for.
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"页面甲"_s),
                                 waitMs);
        w->load_html_file(path_of(page));
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(error), waitMs);
        QVERIFY(helptest::bodyText(w->content_browser).contains(u"加载文档失败"_s));
        // A page that could not be shown adds no history entry, so going back never leads to an
        // error.
        QCOMPARE(w->navigation_history().entries().size(), 1);
    }

    // A folder that does not exist must still give a usable window, with an error page, an empty
    // tree and no history.
    void missingFolder()
    {
        auto w = make_window(m_tmp.filePath(u"nothing"_s));
        QTRY_VERIFY_WITH_TIMEOUT(helptest::bodyText(w->content_browser).contains(u"系统错误"_s),
                                 waitMs);
        QVERIFY(helptest::bodyText(w->content_browser).contains(u"未找到帮助文档"_s));
        QCOMPARE(w->tree_widget->topLevelItemCount(), 0);
        QVERIFY(w->navigation_history().entries().isEmpty());
    }
};

// The web view needs a full GUI application, and this macro also calls initMain() before making
// it.
QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
