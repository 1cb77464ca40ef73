// SPDX-License-Identifier: GPL-3.0-or-later
#include "enginetestutil.h"
#include "helptestutil.h"

#include "common/numbertext.h"
#include "condition/check/checkrules.h"
#include "condition/check/sheetscale.h"
#include "condition/check/totalheight.h"
#include "condition/job/steps.h"
#include "condition/page/conditionpage.h"
#include "help/helpscan.h"
#include "help/helpsettings.h"
#include "help/helpwindow.h"
#include "stages/check/calsolution.h"
#include "stages/check/jllsolution.h"
#include "support/conditionform.h"
#include "support/scratchfolder.h"
#include "support/shortcutstepping.h"
#include "support/traycheckforms.h"
#include "tray/check/traycheck.h"

#include "UI/main_draw_form.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

#include <functional>

using namespace kolmira;
using namespace kolmira::help;
using namespace Qt::Literals::StringLiterals;

namespace {

// Reports through two channels: an unopened file gives an empty string with `valid` false, while
// badly encoded bytes still give the decoded text with `valid` false. Several callers ignore
// `valid` and lean on the empty string instead: no id or phrase is found in it, so their own
// assertions fail.
QString readUtf8(const QString &path, bool *valid)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *valid = false;
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder call returns a lazy object, and the conversion to QString is what does the
    // decoding. The variable must therefore be a QString, not `auto`, and hasError() must be asked
    // after this line, or it would report on bytes not yet read.
    const QString text = decoder(f.readAll());
    *valid = !decoder.hasError();
    return text;
}

// Collects the double-quoted values of an attribute anywhere in the source, in page order and with
// duplicates kept. Single-quoted or unquoted values are not seen, so the pages have to use double
// quotes. The attribute name goes into the pattern unescaped and must hold no special characters.
QStringList attributeValues(const QString &html, const QString &attribute)
{
    QStringList values;
    const QRegularExpression re(u"\\b"_s + attribute + u"\\s*=\\s*\"([^\"]*)\""_s);
    for (auto it = re.globalMatch(html); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

// A section of a help page: a heading that carries an id.
struct Section
{
    QString id;    // "_2.1"
    int level = 0; // 2 or 3
    QString text;  // the heading's words, markup left out
};

// Takes its argument by value because remove() edits in place. simplified() then trims and folds
// line breaks and runs of blanks into one blank, so a heading wrapped over two source lines equals
// the same words on one line in the contents bar. Entities stay as written, on both sides of that
// comparison.
QString withoutMarkup(QString html)
{
    static const QRegularExpression tag(u"<[^>]*>"_s);
    return html.remove(tag).simplified();
}

// The page's sections in their order.
QList<Section> sectionsOf(const QString &html)
{
    // The back-reference makes an h2 end at an h2 and an h3 at an h3, and [^>]* keeps the search
    // for the id inside the opening tag, so a heading without an id is passed over and cannot
    // borrow the id of a later one. The dot has to match line breaks for headings that wrap.
    static const QRegularExpression heading(u"<h([23])\\b[^>]*\\bid=\"([^\"]*)\"[^>]*>(.*?)</h\\1>"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    QList<Section> out;
    for (auto it = heading.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The captures come as level, id, words, while the struct wants id first, hence 2, 1, 3.
        out.append({m.captured(2), m.captured(1).toInt(), withoutMarkup(m.captured(3))});
    }
    return out;
}

// The page's contents bars, each as its links: "target text".
QList<QStringList> contentsBarsOf(const QString &html)
{
    // Expects the div tag exactly as written here, with no further attribute. The lazy match ends
    // at the first closing div, so a div nested in the bar would cut off the links after it.
    static const QRegularExpression bar(u"<div class=\"toc\">(.*?)</div>"_s,
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression link(u"<a\\b[^>]*\\bhref=\"([^\"]*)\"[^>]*>(.*?)</a>"_s,
                                         QRegularExpression::DotMatchesEverythingOption);
    QList<QStringList> out;
    for (auto b = bar.globalMatch(html); b.hasNext();) {
        QStringList links;
        const QString inside = b.next().captured(1);
        for (auto l = link.globalMatch(inside); l.hasNext();) {
            const QRegularExpressionMatch m = l.next();
            // Gives entries such as "#_1 1 塔总高 H", the same shape that contentsBar() builds from
            // the headings, so that the two lists can be compared as they are.
            links << m.captured(1) + u' ' + withoutMarkup(m.captured(2));
        }
        // A bar without links is added as an empty list, so it still counts when the number of
        // bars is checked.
        out << links;
    }
    return out;
}

// The worked example of the total-height section, as the form holds it.
condition::HeightInputs workedExample()
{
    // The heights are text, as typed into the form, while the counts and the HF and HR spacings
    // are numbers. The head heights come from the program's standardHead for diameter 1200, so the
    // example follows that table if it changes.
    condition::HeightInputs in;
    in.HT1 = u"450"_s;
    in.HT2 = u"450"_s;
    in.HD = u"1000"_s;
    in.HB = u"1500"_s;
    in.H2 = u"3000"_s;
    const condition::HeadHeights head = condition::standardHead(1200);
    in.H1 = QString::number(head.H1);
    in.h1 = QString::number(head.h1);
    in.manholeList = u"3,10,17"_s;
    in.NP = 20;
    in.NF = 10;
    in.NR = 3;
    in.HF = 650;
    in.HR = 650;
    return in;
}

// The worked example as a whole form that passes the check: standard DN 10
// nozzles, tray sketches and walls given, on A1.
condition::ConditionFormValues passingForm()
{
    // Takes over the text fields of the worked example but not NP, NF, NR, HF and HR, which stay
    // as initialFormValues() sets them. Changing one of those in workedExample() does not reach
    // this form.
    condition::ConditionFormValues v = condition::initialFormValues();
    const condition::HeightInputs in = workedExample();
    v.HT1 = in.HT1;
    v.HT2 = in.HT2;
    v.HD = in.HD;
    v.HB = in.HB;
    v.H2 = in.H2;
    v.H1 = in.H1;
    v.h1 = in.h1;
    v.manholeList = in.manholeList;
    // A 17 diameter with 2.5 walls leaves a bore of 17 − 2 × 2.5 = 12. The nozzle rows of the
    // check test replace one of these values in the first nozzle and count on the rest staying
    // valid.
    v.nozzleDO.fill(u"17"_s);
    v.nozzleTh.fill(u"2.5"_s);
    v.Wd1 = v.Wd2 = u"150"_s;
    // 793.725 is 2 × √(600² − 450²), the chord lying 150 in from the edge of a circle 1200 across.
    // It belongs with the 150 on the line above, and the two should change together.
    v.lw1 = v.lw2 = u"793.725"_s;
    v.hw1 = v.hw2 = u"50"_s;
    v.h01 = v.h02 = u"40"_s;
    v.shellTh = v.topHeadTh = v.bottomHeadTh = v.skirtTh = u"10"_s;
    v.sheetSize = u"A1"_s;
    return v;
}

// The worked example of the plate-by-plate chapter: its table, its
// results and the sentences the board shows, as the calculation writes them.
void plateByPlateExample()
{
    // This helper adds rows to the table of the data function that calls it, so it must run after
    // that function has added its two text columns. The chapter goes in the first, where pageOf()
    // looks it up among the titles. A failed QVERIFY returns from this helper alone, and its later
    // rows are then not added.
    const QString chapter = u"5逐板计算理论板"_s;
    stages::CalSolution s(0.5, 0.9, 0.1, 6, 0.5, 0.45, 1.4, -0.04);
    QVERIFY(s.cal());
    int plate = 0;
    for (const stages::TheoStep &step : s.theoretical_steps()) {
        // Plates count from 1 in the order of the steps, and the count serves for the row name.
        // The expected text is two neighbouring table cells, y before x, so the page must keep
        // them adjacent with no blank or line break between them.
        ++plate;
        QTest::addRow("plate-by-plate, plate %d", plate)
            << chapter
            << u"<td class=\"num\">"_s + shortestText(step.y) + u"</td><td class=\"num\">"_s
                   + shortestText(step.x) + u"</td>"_s;
    }
    // The total is the sum of both sections. The feed plate is counted in the lower one, as the
    // sentence itself says.
    QTest::newRow("plate-by-plate, results")
        << chapter
        << u"理论板数 %1 块（不包括再沸器），精馏段 %2 块，提馏段（含进料板）%3 块，进料板在第 %4 块"_s
               .arg(s.distill_stages() + s.strip_stages())
               .arg(s.distill_stages())
               .arg(s.strip_stages())
               .arg(s.feedPlate());
    // Blank lines are dropped before counting. With ten sentences the loop takes indexes 0, 1, 8
    // and 9, and the rows are named 1, 2, 9 and 10. Escaping is needed because the page is
    // searched as source, where signs such as < stand as entities.
    const QStringList sentences = s.cal_text().split(u'\n', Qt::SkipEmptyParts);
    // The board shows the first two sentences and the last two.
    for (const qsizetype i :
         {qsizetype(0), qsizetype(1), sentences.size() - 2, sentences.size() - 1})
        QTest::addRow("plate-by-plate, sentence %lld", i + 1)
            << chapter << sentences.value(i).toHtmlEscaped();
}

// The worked example of the shortcut chapter and its comparison with
// stepping, as the calculation gives them.
void shortcutExample()
{
    // Like plateByPlateExample(), this adds rows to the caller's table. The sentences are put
    // together from the calculation's own numbers, so a changed result or number format shows up
    // as a phrase the page no longer contains.
    const QString chapter = u"7简捷计算理论板"_s;
    const auto t = [](double value) { return shortestText(value); };
    const auto whole = [](long long value) { return QString::number(value); };
    stages::JllSololution s;
    // The last two arguments go together: −1 with false here, where no ordinate is typed, and 0.4
    // with true in the typed case further down. create_cal_text() has to run before cal_text is
    // read, which is why the typed case, using the numbers alone, does without it.
    s.sec_init(0.5, 0.95, 0.05, 1, 2, 2.5, -1, false);
    QVERIFY(s.cal_jll().ok);
    s.create_cal_text();
    QTest::newRow("shortcut, results line") << chapter << stages::jllResultLine(s);
    // Takes the first four lines as one string, line breaks included, so the page source must
    // break the text at the same places.
    QTest::newRow("shortcut, text on the board") << chapter << s.cal_text.section(u'\n', 0, 3);
    // The formula is (N − Nmin)/(N + 1) = Y solved for N, which gives N = (Nmin + Y)/(1 − Y). Both
    // the raw value and the rounded one are quoted.
    QTest::newRow("shortcut, stage count")
        << chapter
        << u"N<sub>T</sub> = ("_s + t(s.Nmin) + u" + "_s + t(s.jll_Y) + u")/(1 − "_s + t(s.jll_Y)
               + u") = "_s + t(s.NT_source) + u"，圆整为 "_s + whole(s.NT_round) + u" 块"_s;
    // The 19 and the 2.5 are typed into the sentence, not computed: 0.95/0.05 is 19, the feed of
    // 0.5 contributes a ratio of 1, and 2.5 is the value given to sec_init. Other inputs there
    // need other figures here. The plates above the feed are one fewer than the feed plate's
    // number.
    QTest::newRow("shortcut, feed plate")
        << chapter
        << u"N<sub>min,1</sub> = ln 19/ln 2.5 = "_s + t(s.Nmin_1) + u"，N<sub>F</sub> = ("_s
               + whole(s.NT_round) + u" + 1) × "_s + t(s.Nmin_1) + u"/("_s + t(s.Nmin)
               + u" + 1) = "_s + t(s.NF_source) + u"，第 "_s + whole(s.NF_round) + u" 块（精馏段 "_s
               + whole(s.NF_round - 1) + u" 块）"_s;
    // These six numbers must stay equal to the first six given to sec_init above, since the
    // sentence compares both methods at the same reflux.
    const test::ShortcutBesideStepping stepped = test::shortcutBesideStepping(
        {0.5, 0.95, 0.05, 1, 2, 2.5});
    QTest::newRow("shortcut, stepped at the same reflux")
        << chapter
        << u"在同一回流比 R = "_s + t(s.R) + u" 下逐板计算，也是 "_s + whole(stepped.steppedStages)
               + u" 块理论板、进料板在第 "_s + whole(stepped.steppedFeed) + u" 块"_s;
    // A second object keeps the results of the first case apart from those with the typed
    // ordinate.
    stages::JllSololution typed;
    typed.sec_init(0.5, 0.95, 0.05, 1, 2, 2.5, 0.4, true);
    QVERIFY(typed.cal_jll().ok);
    QTest::newRow("shortcut, typed ordinate")
        << chapter
        << u"N<sub>T</sub> = "_s + t(typed.NT_source) + u"，圆整为 "_s + whole(typed.NT_round)
               + u" 块，N<sub>F</sub> = "_s + t(typed.NF_source) + u"，进料板在第 "_s
               + whole(typed.NF_round) + u" 块"_s;
    const test::AgreementWithStepping a = test::agreementWithStepping();
    QTest::newRow("shortcut, stage counts against stepping")
        << chapter << u"共 "_s + QString::number(a.columns) + u" 个二元算例"_s;
    // Both forms counted with their stage counts made whole plates the same
    // way: up, as the page does, and to the nearest.
    const test::AgreementWithStepping nearest = test::agreementWithStepping(
        test::WholePlates::Nearest);
    // Four counts go into one sentence: `a`, from the default rounding, supplies the first pair
    // and `nearest` the pair in brackets. Within each pair the page's own form comes before the (N
    // + 2) form.
    QTest::newRow("shortcut, ordinate forms against stepping")
        << chapter
        << u"本页的 N<sub>T</sub> 与逐板结果相差不超过一块的有 "_s + QString::number(a.stages)
               + u" 例，改用 (N + 2) 的形式只有 "_s + QString::number(a.textbookStages)
               + u" 例（两种形式都像本页一样向上圆整；若都四舍五入，则分别为 "_s
               + QString::number(nearest.stages) + u" 例和 "_s
               + QString::number(nearest.textbookStages) + u" 例）"_s;
    // The feed plates are quoted from `a`, that is, with the rounding the page uses.
    QTest::newRow("shortcut, feed plates against stepping")
        << chapter
        << u"它与逐板计算的进料板相差不超过一块的有 "_s + QString::number(a.feed) + u" 例"_s;
}

using FormChange = std::function<void(condition::ConditionFormValues &)>;

using TrayFormChange = std::function<void(tray::TrayForm &)>;

} // namespace

// Lets the two function types serve as columns of a test table, which QTest handles through the
// meta-type system. The macro specialises a Qt template, so it has to stand at global scope,
// outside the unnamed namespace that holds the aliases.
Q_DECLARE_METATYPE(FormChange)
Q_DECLARE_METATYPE(TrayFormChange)

// The help pages as staged into the run folder, read as the viewer reads
// them: their tree, their links, their contents bars, the sections the
// program's help links ask for, and that each of those sections can reach
// the top of the help view.
class TestHelpContent : public QObject
{
    Q_OBJECT

    QString m_root;
    // Filled once by initTestCase() and read by the tests and their data functions, which QTest
    // runs after it.
    DocStructure m_structure;
    DocPaths m_paths;

    // Matches by substring and returns the first hit in tree order, so a short number such as
    // "3.2" would also match a title holding "13.2". treeAsTheProgramAsksForIt() guards against
    // that for the sections the help links use. Without a hit the path is empty, and readUtf8()
    // turns that into an empty page.
    QString pageOf(const QString &section) const
    {
        for (const auto &[title, path] : m_paths.entries()) {
            if (title.contains(section))
                return path;
        }
        return {};
    }

public:
    // QTEST_MAIN calls this before it builds the application object, the last moment at which this
    // attribute can be set; Qt WebEngine relies on it to share graphics contexts. It must stay
    // public and static to be found.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase()
    {
        // Moving to the run folder comes before the scan, because a relative help path is resolved
        // against the current folder. If a check in here fails, QTest runs none of the tests, so
        // they can take a filled tree for granted.
        QVERIFY(QDir::setCurrent(test::runDir()));
        m_structure = scan_help_directory(HELP_DIR, {});
        m_root = m_structure.root;
        QVERIFY(!m_root.isEmpty());
        helptest::LogRecorder log;
        m_paths = makeDocPaths(m_structure, log.sink());
        QVERIFY2(log.records->isEmpty(), qPrintable(log.messages().join(u'\n'))); // titles unique
    }

    void treeAsTheProgramAsksForIt()
    {
        QCOMPARE(m_paths.entries().first().first, u"1.1 功能与界面"_s);
        for (const QString &chapter :
             {u"5逐板计算理论板"_s, u"6图解求理论板"_s, u"7简捷计算理论板"_s})
            QVERIFY2(m_paths.contains(chapter), qPrintable(chapter));
        // Exactly one title may hold each number, since a search by number takes the first match:
        // with two holders the link could open the wrong page, with none it would open nothing.
        for (const QString &section : {u"3.2"_s, u"3.3"_s, u"4.2"_s}) {
            int holders = 0;
            for (const auto &entry : m_paths.entries())
                holders += entry.first.contains(section) ? 1 : 0;
            QCOMPARE(holders, 1);
        }
    }

    void sectionsTheHelpLinksOpen_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("condition inputs")
            << u"3.2"_s << QStringList{u"_1"_s, u"_1.1"_s, u"_1.2"_s, u"_1.3"_s, u"_1.4"_s,
                                       u"_2"_s, u"_3"_s,   u"_4"_s,   u"_5"_s,   u"_6"_s};
        QTest::newRow("total height") << u"3.3"_s << QStringList{u"_1"_s};
        QTest::newRow("tray inputs")
            << u"4.2"_s << QStringList{u"_1"_s, u"_2"_s, u"_3"_s, u"_4"_s, u"_5"_s};
    }

    void sectionsTheHelpLinksOpen()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, ids);
        bool valid = false;
        // Asks for presence alone, so a page may carry more ids than the table lists. An
        // unreadable page yields no ids and fails at the first one.
        const QStringList present = attributeValues(readUtf8(pageOf(section), &valid), u"id"_s);
        for (const QString &id : ids)
            QVERIFY2(present.contains(id), qPrintable(section + u' ' + id));
    }

    void pagesAreSoundFiles()
    {
        // Every page: UTF-8, at most 200 KB, the shared style sheet, and
        // relative links and pictures that stay inside the help folder and
        // name sections that exist.
        QDirIterator it(m_root, {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
        int pages = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            ++pages;
            // The limit is 204800 bytes, and a page of exactly that size still passes.
            QVERIFY2(QFileInfo(path).size() <= 200 * 1024, qPrintable(path));
            bool valid = false;
            const QString html = readUtf8(path, &valid);
            QVERIFY2(valid, qPrintable(path));
            const QStringList hrefs = attributeValues(html, u"href"_s);
            // The reference is compared as text, so a page has to lie exactly one folder below the
            // one with the style sheet.
            QVERIFY2(hrefs.contains(u"../styles.css"_s), qPrintable(path));
            for (const QString &ref : hrefs + attributeValues(html, u"src"_s)) {
                // Web links are left alone and not fetched. Any other scheme, mailto for instance,
                // fails at the scheme check below.
                if (ref.startsWith(u"https://"_s) || ref.startsWith(u"http://"_s))
                    continue;
                const QUrl url(ref);
                QVERIFY2(url.scheme().isEmpty(), qPrintable(path + u": "_s + ref));
                // A reference such as "#_2" has no path and points into the page itself, so the
                // page is the starting value.
                QString target = path;
                if (!url.path().isEmpty())
                    target = QFileInfo(QFileInfo(path).dir(), url.path()).canonicalFilePath();
                // canonicalFilePath() resolves "..", and gives an empty string when the file does
                // not exist, so dead links and links that climb out of the help folder both stop
                // here. The added slash keeps a neighbour folder whose name merely begins like the
                // root's from passing.
                QVERIFY2(!target.isEmpty() && target.startsWith(m_root + u'/'),
                         qPrintable(path + u": "_s + ref));
                if (url.hasFragment()) {
                    const QString targetHtml = readUtf8(target, &valid);
                    QVERIFY2(attributeValues(targetHtml, u"id"_s).contains(url.fragment()),
                             qPrintable(path + u": "_s + ref));
                }
            }
        }
        // Compares counts: a page file left out of the tree, or a tree entry with no file behind
        // it, makes them differ.
        QCOMPARE(pages, m_paths.size());
    }

    void contentsBar_data()
    {
        QTest::addColumn<QString>("path");
        for (const auto &[title, path] : m_paths.entries())
            QTest::newRow(title.toUtf8().constData()) << path;
    }

    // Every page has one contents bar, which lists each of its sections
    // (the headings with an id) in their order under the heading's words.
    // The ids number the sections 1, 2, ... and a section's subsections 1.1,
    // 1.2, ...; a page that numbers its headings ("1 塔总高 H") numbers every
    // one of them so, and its bar leaves a subsection's number out (the
    // subsections stand in brackets after their section).
    void contentsBar()
    {
        QFETCH(QString, path);
        bool valid = false;
        const QString html = readUtf8(path, &valid);
        QVERIFY(valid);
        const QList<Section> sections = sectionsOf(html);
        QVERIFY(!sections.isEmpty());
        // The first heading decides for the whole page, and the loop then holds the others to that
        // choice.
        const bool numbered = sections.first().text.startsWith(u"1 "_s);
        QStringList listed;
        int section = 0;
        int subsection = 0;
        for (const Section &s : sections) {
            if (s.level == 2) {
                ++section;
                // Subsections start again under each h2, so the headings h2, h3, h3, h2 must carry
                // the ids _1, _1.1, _1.2 and _2.
                subsection = 0;
            } else {
                ++subsection;
            }
            const QString number = s.level == 2 ? QString::number(section)
                                                : u"%1.%2"_s.arg(section).arg(subsection);
            QCOMPARE(s.id, u'_' + number);
            // Comparing with `numbered` checks both ways: a heading lacking its number fails on a
            // numbered page, and one that has a number fails on a page without them.
            QVERIFY2(s.text.startsWith(number + u' ') == numbered,
                     qPrintable(s.id + u": "_s + s.text));
            // For "1.2 Text" the number is three characters long, and one more skips the blank, so
            // mid(4) leaves "Text". An h2 keeps its number in the bar.
            const QString name = numbered && s.level == 3 ? s.text.mid(number.size() + 1) : s.text;
            listed << u'#' + s.id + u' ' + name;
        }
        const QList<QStringList> bars = contentsBarsOf(html);
        // Must come before first() is used below, which needs a bar to exist. The comparison after
        // it covers targets, words, order and number of links in one go.
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first(), listed);
    }

    void workedHeightIsWhatTheFormShows()
    {
        // The example of the total-height section, computed by the page's own
        // height function.
        const QString shown = condition::totalHeightText(workedExample());
        bool valid = false;
        const QString page = readUtf8(pageOf(u"3.3"_s), &valid);
        QVERIFY2(page.contains(u"显示 <b>"_s + shown + u"</b>"_s), qPrintable(shown));
    }

    void workedFiguresAreWhatTheProgramGives_data()
    {
        // Figures the pages state, each as the program's own function gives it.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("text");
        // Without a height the value falls back to 0, which gives figures the page does not state,
        // so the rows fail instead of being left out.
        const double H = condition::totalHeight(workedExample()).value_or(0);
        for (const QString &sheet : {u"A1"_s, u"A2"_s, u"A3"_s}) {
            const int factor = condition::choose_scfactor(sheet, H).factor;
            // The height on paper is H divided by the scale, and its share is that length over the
            // sheet's reference length. Say H is 12000 at 1:20: that is 600 on paper, and against
            // a reference of 800 the row would read 75%. H is a double, so no division truncates.
            const double share = H / factor / condition::sheetReferenceLength(sheet).value_or(1);
            QTest::newRow(qPrintable(u"scale of the example on "_s + sheet))
                << u"3.3"_s
                << u"1:"_s + QString::number(factor) + u"（占 "_s
                       + QString::number(qRound(share * 100)) + u"%）"_s;
        }
        const auto bolts = [](int D) {
            return u"D = "_s + QString::number(D) + u" 时 "_s
                   + QString::number(condition::anchorBoltCount(D)) + u" 个"_s;
        };
        QTest::newRow("bolt count D 1200, inputs") << u"3.2"_s << bolts(1200);
        QTest::newRow("bolt count D 3000, inputs") << u"3.2"_s << bolts(3000);
        QTest::newRow("bolt count D 1200, parts list") << u"3.3"_s << bolts(1200);
        // The same case as the "skirt too short for the outlet" form in
        // checkMessagesAreQuoted_data(): D 3000, h1 40, nozzle 60 outside, bottom head 12. The
        // closing bracket in the expected text keeps the number from matching the start of a
        // longer one.
        const double skirt = condition::skirtHeightForOutlet(3000, 40, 60, 50, 12).value_or(0);
        QTest::newRow("skirt for the outlet")
            << u"3.2"_s << u"至少 "_s + QString::number(skirt) + u"）"_s;
        plateByPlateExample();
        shortcutExample();
    }

    void workedFiguresAreWhatTheProgramGives()
    {
        QFETCH(QString, section);
        QFETCH(QString, text);
        bool valid = false;
        QVERIFY2(readUtf8(pageOf(section), &valid).contains(text), qPrintable(text));
    }

    void checkMessagesAreQuoted_data()
    {
        // Forms that break one rule each; every finding the check gives for
        // them stands word for word in the data-check section.
        QTest::addColumn<FormChange>("change");
        // The lambda is wrapped in FormChange because a table cell takes the type of the value
        // streamed into it, and that must be the column's type. Apart from the wide manhole,
        // noTraySizes is set too: the form's weir length of 793.725 would not fit a shell 600
        // across.
        QTest::newRow("manhole as wide as a narrow shell") << FormChange([](auto &v) {
            v.D = 600;
            v.DR = 500;
            v.noTraySizes = true;
        });
        QTest::newRow("too tall for A3") << FormChange([](auto &v) {
            v.HD = u"26025"_s;
            v.sheetSize = u"A3"_s;
        });
        QTest::newRow("too tall for every sheet") << FormChange([](auto &v) { v.HD = u"56025"_s; });
        QTest::newRow("skirt too short for the outlet") << FormChange([](auto &v) {
            v.D = 3000;
            v.h1 = u"40"_s;
            v.H1 = u"790"_s;
            v.nozzleDN[0] = u"50"_s;
            v.nozzleDO[0] = u"60"_s;
            v.nozzleTh[0] = u"4"_s;
            v.bottomHeadTh = u"12"_s;
            v.H2 = u"2000"_s;
        });
        QTest::newRow("nozzle of no size") << FormChange([](auto &v) { v.nozzleDO[0] = u"0"_s; });
        QTest::newRow("nozzle wall 0") << FormChange([](auto &v) { v.nozzleTh[0] = u"0"_s; });
        // Twice 8.5 is the full diameter of 17, so no bore is left.
        QTest::newRow("nozzle wall half its diameter")
            << FormChange([](auto &v) { v.nozzleTh[0] = u"8.5"_s; });
        QTest::newRow("weir of no height") << FormChange([](auto &v) { v.hw1 = u"0"_s; });
        QTest::newRow("spacing in metres") << FormChange([](auto &v) { v.HT1 = u"0.45"_s; });
        // 1e308 fits a double, but the sum of two exceeds its largest value, about 1.8e308, and
        // becomes infinite. Each field alone is therefore a readable number.
        QTest::newRow("heights summing past the range of numbers")
            << FormChange([](auto &v) { v.HD = v.HB = u"1e308"_s; });
        QTest::newRow("feed manhole beside a fraction") << FormChange([](auto &v) {
            v.manholeList = u"10,3.5"_s;
            v.NF = 10;
            v.NR = 2;
            v.HF = 600;
            v.HR = 650;
        });
    }

    void checkMessagesAreQuoted()
    {
        QFETCH(FormChange, change);
        // The unchanged form must pass first, so that whatever is found afterwards comes from the
        // row's change. One change may cause several findings, and the page has to quote them all.
        QVERIFY(condition::evaluateCheck(passingForm()).findings.isEmpty());
        condition::ConditionFormValues v = passingForm();
        change(v);
        const QStringList findings = condition::evaluateCheck(v).findings;
        QVERIFY(!findings.isEmpty());
        bool valid = false;
        const QString page = readUtf8(pageOf(u"3.4"_s), &valid);
        for (const QString &finding : findings)
            QVERIFY2(page.contains(finding), qPrintable(finding));
    }

    // Once the rules pass, the check asks the drawing's own layout whether
    // the tray numbers can be read on the sheet; its finding for 160 trays
    // at 110 mm on A3 stands in the data-check section, whichever trays it
    // names.
    void sheetRefusalIsQuoted()
    {
        condition::ConditionPage page;
        QVERIFY(page.isReady());
        Ui::MAIN_DRAW &ui = page.ui();
        test::fillValidForm(ui);
        test::fillCrowdedColumn(ui);
        // The sheet is chosen after both fill helpers, so that neither can put another size in its
        // place.
        ui.comboBox_sheetsize->setCurrentText(u"A3"_s);
        ui.pushButton_check->click();
        const QString board = ui.plainTextEdit_messageboard->toPlainText();
        // Picks the finding numbered 1, and only if it belongs to the drawing settings. The dot
        // stops at a line break, so the capture is that one line without its number.
        static const QRegularExpression numbered(u"❌1\\.(【绘图设置】.+)\\n"_s);
        const QRegularExpressionMatch finding = numbered.match(board);
        QVERIFY2(finding.hasMatch(), qPrintable(board));
        // Turns "第12、13块板等" into "第…块板", dropping the optional last character as well. The same
        // replacement is applied to the page and to the finding, so they compare equal whichever
        // trays each names.
        static const QRegularExpression trays(u"第[0-9、]+块板等?"_s);
        const auto withoutTrays = [](QString text) { return text.replace(trays, u"第…块板"_s); };
        bool valid = false;
        const QString section = withoutTrays(readUtf8(pageOf(u"3.4"_s), &valid));
        QVERIFY(valid);
        QVERIFY2(section.contains(withoutTrays(finding.captured(1))),
                 qPrintable(finding.captured(1)));
    }

    void trayCheckMessagesAreQuoted_data()
    {
        // Tray forms that break one rule each; every finding the check gives
        // for them stands word for word on the tray page's operations page.
        QTest::addColumn<bool>("isosceles");
        QTest::addColumn<TrayFormChange>("change");
        // Taking the change as a TrayFormChange parameter converts the lambda on the way in, so
        // the rows need no explicit wrapping.
        const auto row = [](const char *name, bool isosceles, TrayFormChange change) {
            QTest::newRow(name) << isosceles << change;
        };
        row("d0 not a number", false, [](auto &v) { v.d0 = u"x"_s; });
        row("t not a number", false, [](auto &v) { v.t.clear(); });
        row("t' not a number", true, [](auto &v) { v.tPrime = u"x"_s; });
        row("h' not a number", true, [](auto &v) { v.hPrime.clear(); });
        row("Wc not a number", false, [](auto &v) { v.Wc = u"x"_s; });
        row("Wc too small", false, [](auto &v) { v.Wc = u"1"_s; });
        row("Wc as wide as the radius", false, [](auto &v) { v.Wc = u"500"_s; });
        row("Ws not a number", false, [](auto &v) { v.Ws = u"x"_s; });
        row("Ws too small", false, [](auto &v) { v.Ws = u"0.5"_s; });
        row("Ws as wide as the radius", false, [](auto &v) { v.Ws = u"500"_s; });
        row("Ws' not a number", false, [](auto &v) { v.WsPrime = u"x"_s; });
        row("Ws' too small", false, [](auto &v) { v.WsPrime = u"1"_s; });
        row("Ws' as wide as the radius", false, [](auto &v) { v.WsPrime = u"600"_s; });
        row("lw not a number", false, [](auto &v) { v.lw = u"x"_s; });
        row("lw as long as the diameter", false, [](auto &v) { v.lw = u"1000"_s; });
        row("lw too small", false, [](auto &v) { v.lw = u"1"_s; });
        row("Wd not a number", false, [](auto &v) { v.Wd = u"x"_s; });
        row("Wd as wide as the radius", false, [](auto &v) { v.Wd = u"500"_s; });
        row("Wd too small", false, [](auto &v) { v.Wd = u"1"_s; });
        row("t not above d0", false, [](auto &v) { v.t = u"5"_s; });
        row("t' not above d0", true, [](auto &v) { v.tPrime = u"5"_s; });
        row("h' too small", true, [](auto &v) { v.hPrime = u"1"_s; });
        row("t' too small", true, [](auto &v) { v.tPrime = u"1"_s; });
        row("t too small", false, [](auto &v) { v.t = u"1"_s; });
        row("d0 too small", false, [](auto &v) { v.d0 = u"0.1"_s; });
        row("t as long as the diameter", false, [](auto &v) { v.t = u"1000"_s; });
        row("t' as long as the diameter", true, [](auto &v) { v.tPrime = u"1000"_s; });
        row("h' as long as the diameter", true, [](auto &v) { v.hPrime = u"1000"_s; });
        row("isosceles holes overlap", true, [](auto &v) { v.hPrime = u"2.4"_s; });
        // This row and the next are a pair: one lowers WsPrime and the other Ws, so each side's
        // sum with Wd is tested by itself.
        row("Ws and Wd short of Wc", false, [](auto &v) {
            v.Wc = u"195"_s;
            v.WsPrime = u"80"_s;
        });
        row("Ws' and Wd short of Wc", false, [](auto &v) {
            v.Wc = u"195"_s;
            v.Ws = u"80"_s;
        });
        // With the radius of 500 that the rows above use, 460 + 40 takes up all of it and leaves a
        // width of 0.
        row("no perforated width between the calming zones", false, [](auto &v) {
            v.Wd = u"460"_s;
            v.Ws = v.WsPrime = u"40"_s;
        });
        // 200 + 295 equals Wc at 495, so the sums are not short of it and the earlier rule stays
        // quiet. Of the radius of 500, 5 is left inside.
        row("no room for a row inside the dead zone", false, [](auto &v) {
            v.Wc = u"495"_s;
            v.Wd = u"200"_s;
            v.Ws = v.WsPrime = u"295"_s;
        });
        // A circle 4000 across has an area of about 12.6 million. At one hole to a 1.5 by 1.5
        // square that makes some 5.6 million, far above the limit.
        row("more than a million holes", false, [](auto &v) {
            v.D = u"4000"_s;
            v.d0 = u"1"_s;
            v.t = u"1.5"_s;
        });
    }

    void trayCheckMessagesAreQuoted()
    {
        QFETCH(bool, isosceles);
        QFETCH(TrayFormChange, change);
        // The isosceles rows need their own starting form, since tPrime and hPrime are what they
        // change, where the others change t.
        tray::TrayForm v = isosceles ? kolmira::test::passingIsoscelesValues()
                                     : kolmira::test::passingTrayValues();
        QVERIFY(tray::evaluateCheck(v).findings.isEmpty());
        change(v);
        const QStringList findings = tray::evaluateCheck(v).findings;
        QVERIFY(!findings.isEmpty());
        bool valid = false;
        const QString page = readUtf8(pageOf(u"4.1"_s), &valid);
        QVERIFY(valid);
        for (const QString &finding : findings)
            QVERIFY2(page.contains(finding), qPrintable(finding));
    }

    void everySectionReachesTheTopOfTheView()
    {
        // In a help window of its first size, each element with an id can be
        // scrolled to the top edge of the view.
        HelpServices services;
        services.helpDir = HELP_DIR;
        HelpWindow w(services);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The size matters to the result: the taller the view, the more content has to follow the
        // last section for it to reach the top.
        QCOMPARE(w.size(), QSize(1000, 600));
        for (const auto &[title, path] : m_paths.entries()) {
            // Loading goes on after this call returns, so the title is polled. Titles are unique
            // in the tree, so the page shown before cannot satisfy the comparison for the next
            // one.
            w.load_html_file(path);
            // Each page's own title is its title in the tree.
            QTRY_COMPARE_WITH_TIMEOUT(
                helptest::runJs(w.content_browser,
                                u"document.readyState === 'complete' ? document.title : ''"_s)
                    .toString(),
                title, 20000);
            // `room` is the furthest the page can scroll, and an element's place in the document
            // is its top in the view plus the present scroll. With a height of 3000 and a view of
            // 560, room is 2440, so an id at 2500 would stop 60 short of the top. One pixel is
            // allowed for fractions. The ids that fail come back joined by blanks.
            const QString late
                = helptest::runJs(
                      w.content_browser,
                      u"(function () {"
                      " var room = document.documentElement.scrollHeight - window.innerHeight;"
                      " return Array.from(document.querySelectorAll('[id]'))"
                      ".filter(function (e) { return e.getBoundingClientRect().top + window.scrollY > room + 1; })"
                      ".map(function (e) { return e.id; }).join(' '); })()"_s)
                      .toString();
            QVERIFY2(late.isEmpty(), qPrintable(title + u": "_s + late));
        }
        // And the manhole section, opened as its help link opens it.
        w.load_html_file_and_select_tree(pageOf(u"3.2"_s), {}, ScrollTarget{u"_1.4"_s});
        // Polled because both the loading and the scroll take time. While the element does not
        // exist the script answers 999, which keeps the wait going. The absolute value allows the
        // heading to rest up to 2 pixels above or below the edge.
        QTRY_VERIFY_WITH_TIMEOUT(
            qAbs(
                helptest::runJs(w.content_browser,
                                u"document.getElementById('_1.4') ? "
                                "document.getElementById('_1.4').getBoundingClientRect().top : 999"_s)
                    .toDouble())
                <= 2.0,
            20000);
    }
};

// Builds the application object and runs the private slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestHelpContent)
#include "tst_helpcontent.moc"
