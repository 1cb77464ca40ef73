// SPDX-License-Identifier: GPL-3.0-or-later
#include "helptestutil.h"

#include "help/contentcache.h"
#include "help/helpsearch.h"
#include "help/navigationhistory.h"

#include <QTest>

using namespace kolmira::help;
using namespace Qt::Literals::StringLiterals;

namespace {

// Follows a search from the typed text to the markup of the result list, and checks the text cache
// and the browsing history beside it. Typed text is trimmed, titles and page texts are searched,
// the two lists are merged and their paths are stored under numbered keys; excerpts and
// highlighting shape what is shown. Pages come from reader functions inside the tests, so no file
// is touched and reads can be counted. The constant here is the opening tag expected around a
// highlighted match.
const QString mark = u"<span style=\"background-color: #ffff00; font-weight: bold;\">"_s;

// The text goes in as it is, so rows with markup characters must pass it already escaped.
QString marked(const QString &text)
{
    return mark + text + u"</span>"_s;
}

QString repeat(QChar c, int n)
{
    return QString(n, c);
}

} // namespace

class TestHelpSearch : public QObject
{
    Q_OBJECT

private slots:
    // White space is meant in the Unicode sense: ideographic and no-break spaces go from both ends
    // as blanks and tabs do. Inner space stays, and text of nothing else becomes empty.
    void trimming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searched");
        QTest::newRow("blanks") << u"  人孔 "_s << u"人孔"_s;
        QTest::newRow("ideographic space") << u"\u3000人孔\u3000"_s << u"人孔"_s;
        QTest::newRow("no-break space and tab") << u"\u00a0\t塔高\n"_s << u"塔高"_s;
        QTest::newRow("inner space stays") << u" 人孔 分布 "_s << u"人孔 分布"_s;
        QTest::newRow("white space only") << u"\u3000 \t"_s << QString();
    }

    void trimming()
    {
        QFETCH(QString, typed);
        QFETCH(QString, searched);
        QCOMPARE(trimSearchText(typed), searched);
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("plain");
        QTest::newRow("tag across lines") << u"a<span\nclass=\"x\">b</span>c"_s << u"abc"_s;
        QTest::newRow("attribute text is gone") << u"<a href=\"人孔.html\">链接</a>"_s << u"链接"_s;
        QTest::newRow("title and style text stay")
            << u"<title>T</title><style>p{}</style>"_s << u"Tp{}"_s;
        // No ">" follows, so this is no tag; an empty pair, as in the next row, is none either.
        QTest::newRow("lone less-than stays") << u"a < b"_s << u"a < b"_s;
        QTest::newRow("empty angle pair stays") << u"a<>b"_s << u"a<>b"_s;
        QTest::newRow("XML entities")
            << u"&lt;b&gt; &amp; &quot;x&quot; &apos;"_s << u"<b> & \"x\" '"_s;
        // The reference becomes U+00A0 and not an ordinary blank.
        QTest::newRow("nbsp") << u"a&nbsp;b"_s << u"a\u00a0b"_s;
        QTest::newRow("numeric references") << u"&#20154;&#x5B54;&#X5b54;"_s << u"人孔孔"_s;
        // A value above 0x10FFFF, zero and a surrogate are no characters to insert, so the
        // references stay as written.
        QTest::newRow("outside Unicode stays")
            << u"&#x110000;&#0;&#xD800;"_s << u"&#x110000;&#0;&#xD800;"_s;
        // The second one lacks its semicolon and is therefore left alone.
        QTest::newRow("unknown name stays") << u"&mdash; &amp"_s << u"&mdash; &amp"_s;
        // Tags are stripped before entities are decoded. The other way round, "&lt;i&gt;" would
        // turn into a tag and vanish from the text.
        QTest::newRow("decoded after stripping") << u"&lt;i&gt;斜&lt;/i&gt;"_s << u"<i>斜</i>"_s;
    }

    void plainText()
    {
        QFETCH(QString, html);
        QFETCH(QString, plain);
        QCOMPARE(pagePlainText(html), plain);
    }

    void searchAndMerge()
    {
        // Three pages: the first is a hit by title and by text, the second by
        // text in another letter case, the third not at all.
        const QList<DocEntry> docs{{u"3.2 人孔与手孔"_s, u"/h/a.html"_s},
                                   {u"Manhole Guide"_s, u"/h/b.html"_s},
                                   {u"其他"_s, u"/h/c.html"_s}};
        // In c.html the term stands only inside an attribute, so a search of the raw HTML would
        // wrongly find it.
        const QHash<QString, QString> files{{u"/h/a.html"_s, u"<p>人孔数 NR</p>"_s},
                                            {u"/h/b.html"_s,
                                             u"<p>The MANHOLE count &amp; 人孔.</p>"_s},
                                            {u"/h/c.html"_s, u"<p class=\"人孔\">nothing</p>"_s}};
        // Counts real calls of the reader, independently of the cache figures that the search
        // reports.
        int reads = 0;
        const DocumentReader read = [&](const QString &path) -> std::optional<QString> {
            ++reads;
            return files.value(path);
        };
        ContentCache cache;
        helptest::LogRecorder log;

        const QList<SearchResult> titles = _search_tree_nodes(docs, u"人孔"_s);
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.first().context, u"在文档标题中找到关键词 '人孔'"_s);
        TextSearchOutcome texts = search_html_content(docs, u"人孔"_s, cache, read, log.sink());
        QCOMPARE(texts.results.size(), 2);
        // Misses count pages read, not hits: all three pages were loaded to find two results.
        QCOMPARE(texts.cache_misses, 3);
        QCOMPARE(texts.cache_hits, 0);
        QCOMPARE(texts.results.at(1).context, u"The MANHOLE count & 人孔."_s);

        // Title hits come first. One title hit and two text hits share /h/a.html, which stays once
        // with the title's context, so two entries remain.
        const QList<SearchResult> all = _merge_search_results(titles, texts.results);
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0).context, titles.first().context);
        QCOMPARE(all.at(1).path, u"/h/b.html"_s);
        const QHash<QString, QString> keys = _store_search_result_paths(all);
        // The number in the key is the place in the merged list, counted from 0.
        QCOMPARE(keys, (QHash<QString, QString>{{u"search_result_0"_s, u"/h/a.html"_s},
                                                {u"search_result_1"_s, u"/h/b.html"_s}}));

        // Case is ignored for Latin text; the second search reads no file.
        texts = search_html_content(docs, u"mAnHoLe"_s, cache, read, log.sink());
        QCOMPARE(texts.results.size(), 1);
        QCOMPARE(texts.cache_hits, 3);
        QCOMPARE(texts.cache_misses, 0);
        // Still three after two searches of three pages: the second was answered from the cache.
        QCOMPARE(reads, 3);
        QCOMPARE(_search_tree_nodes(docs, u"GUIDE"_s).size(), 1);
    }

    // A page the reader gives no value for is neither hit nor miss and leaves nothing in the
    // cache, hence one miss and one cached text for two documents.
    void unreadablePagesAreLeftOut()
    {
        const QList<DocEntry> docs{{u"a"_s, u"/h/a.html"_s}, {u"b"_s, u"/h/b.html"_s}};
        ContentCache cache;
        helptest::LogRecorder log;
        const DocumentReader read = [](const QString &path) -> std::optional<QString> {
            if (path.endsWith(u"a.html"_s))
                return std::nullopt;
            return u"x"_s;
        };
        const TextSearchOutcome out = search_html_content(docs, u"x"_s, cache, read, log.sink());
        QCOMPARE(out.results.size(), 1);
        QCOMPARE(out.cache_misses, 1);
        QCOMPARE(out.cache_hits, 0);
        QCOMPARE(cache.size(), 1);
    }

    // The window runs from half the length before the match to half the length after its end, cut
    // to the text, with "..." on each side where something was dropped. For a match at 200 with
    // length 150 that is 200 - 75 = 125 up to 202 + 75 = 277, so 152 characters.
    void excerptWindows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("excerpt");
        const QString t400 = repeat(u'x', 200) + u"ab"_s + repeat(u'y', 198);
        QTest::newRow("cut on both sides")
            << t400 << u"ab"_s << 150 << u"..."_s + t400.mid(125, 152) + u"..."_s;
        const QString at75 = repeat(u'x', 75) + u"ab"_s + repeat(u'y', 200);
        QTest::newRow("at 75 starts at 0") << at75 << u"ab"_s << 150 << at75.left(152) + u"..."_s;
        const QString at76 = repeat(u'x', 76) + u"ab"_s + repeat(u'y', 200);
        QTest::newRow("at 76 drops one")
            << at76 << u"ab"_s << 150 << u"..."_s + at76.mid(1, 152) + u"..."_s;
        const QString t150 = repeat(u'x', 100) + u"ab"_s + repeat(u'y', 48);
        // The text has just 150 characters, yet it is cut: with the term at 100 the window starts
        // at 25. The length spares a short text only when the term is absent.
        QTest::newRow("short text still cut") << t150 << u"ab"_s << 150 << u"..."_s + t150.mid(25);
        QTest::newRow("150 without the term")
            << repeat(u'z', 150) << u"ab"_s << 150 << repeat(u'z', 150);
        QTest::newRow("151 without the term")
            << repeat(u'z', 151) << u"ab"_s << 150 << repeat(u'z', 150) + u"..."_s;
        const QString odd = repeat(u'x', 200) + u"ab"_s + repeat(u'y', 198);
        // 151 / 2 is 75 in whole numbers, so the window equals the one for 150.
        QTest::newRow("odd length halves down")
            << odd << u"ab"_s << 151 << u"..."_s + odd.mid(125, 152) + u"..."_s;
        // "İ" becomes two characters in lower case. A place found in a lowered copy would be 102
        // instead of 101 and shift the window by one.
        const QString dotted = u"İ"_s + repeat(u'x', 100) + u"ab"_s + repeat(u'y', 100);
        QTest::newRow("centred after a dotted capital I")
            << dotted << u"ab"_s << 150 << u"..."_s + dotted.mid(26, 152) + u"..."_s;
        const QString upper = repeat(u'x', 10) + u"MANHOLE"_s;
        QTest::newRow("case kept in the excerpt") << upper << u"manhole"_s << 150 << upper;
    }

    void excerptWindows()
    {
        QFETCH(QString, text);
        QFETCH(QString, term);
        QFETCH(int, length);
        QFETCH(QString, excerpt);
        QCOMPARE(extract_context(text, term, length), excerpt);
    }

    void highlighting_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("html");
        QTest::newRow("each its own case")
            << u"abc"_s << u"ABC and Abc"_s << marked(u"ABC"_s) + u" and "_s + marked(u"Abc"_s);
        // Matches do not overlap: after the one at 0 the search goes on at 2, where a single "a"
        // is left.
        QTest::newRow("aa in aaa") << u"aa"_s << u"aaa"_s << marked(u"aa"_s) + u"a"_s;
        QTest::newRow("aa in aaaa") << u"aa"_s << u"aaaa"_s << marked(u"aa"_s) + marked(u"aa"_s);
        QTest::newRow("a full stop is literal")
            << u"."_s << u"a.b..."_s
            << u"a"_s + marked(u"."_s) + u"b"_s + marked(u"."_s) + marked(u"."_s) + marked(u"."_s);
        // Read as a regular expression, "a+b" would match "aab" and miss the literal text.
        QTest::newRow("a plus is literal")
            << u"a+b"_s << u"aab a+b"_s << u"aab "_s + marked(u"a+b"_s);
        // The match is found in the raw text and the pieces are escaped afterwards. In escaped
        // text "<b>" could no longer be found.
        QTest::newRow("markup is escaped around and inside")
            << u"<b>"_s << u"x<b>&y"_s << u"x"_s + marked(u"&lt;b&gt;"_s) + u"&amp;y"_s;
        QTest::newRow("title context")
            << u"人孔"_s << titleHitContext(u"人孔"_s)
            << u"在文档标题中找到关键词 &#39;"_s + marked(u"人孔"_s) + u"&#39;"_s;
    }

    void highlighting()
    {
        QFETCH(QString, search);
        QFETCH(QString, context);
        QFETCH(QString, html);
        QCOMPARE(_highlight_search_text(search, context), html);
    }

    void resultsBodyNumbersEntries()
    {
        const QList<SearchResult> results{{u"A"_s, u"/a"_s, u"x"_s},
                                          {u"B"_s, u"/b"_s, u"y"_s},
                                          {u"C"_s, u"/c"_s, u"z"_s}};
        const QString body = _build_search_results_content(u"q"_s, results);
        QVERIFY(body.contains(u"返回了 3 个结果。"_s));
        // The numbers in the links start at 0, in step with the search_result_ keys, although the
        // sentence above counts 3 results.
        for (int n = 0; n < 3; ++n)
            QCOMPARE(body.count(u"loadSearchResult(%1)"_s.arg(n)), 1);
        QVERIFY(body.indexOf(u">A</a>"_s) < body.indexOf(u">C</a>"_s));
    }

    void cacheEvictsFirstInAt100()
    {
        ContentCache cache;
        // No value comes back while there is room; once the cache is full, the call returns the
        // path it dropped.
        for (int i = 0; i < 100; ++i)
            QVERIFY(!cache._cache_content(u"/p%1"_s.arg(i), u"t%1"_s.arg(i)));
        QCOMPARE(cache.size(), 100);
        // Looking a text up does not save it from eviction.
        QCOMPARE(cache._get_cached_content(u"/p0"_s), u"t0"_s);
        QCOMPARE(cache._cache_content(u"/p100"_s, u"t100"_s), u"/p0"_s);
        QCOMPARE(cache.size(), 100);
        QVERIFY(!cache._get_cached_content(u"/p0"_s));
        QCOMPARE(cache._get_cached_content(u"/p100"_s), u"t100"_s);
        // The order is that of insertion, so /p1 is next to go.
        QCOMPARE(cache.paths().first(), u"/p1"_s);
        // An empty text is a text.
        ContentCache small(2);
        small._cache_content(u"/e"_s, QString());
        // A missing path gives no value at all, so a stored empty text must come back as a value
        // that is empty.
        QCOMPARE(small._get_cached_content(u"/e"_s), QString());
    }

    void historyBranches()
    {
        NavigationHistory h;
        QVERIFY(!h.canGoBack() && !h.canGoForward());
        QCOMPARE(h.current_history_index(), -1);
        for (const QString &p : {u"A"_s, u"B"_s, u"C"_s})
            h.add_to_history(p);
        QCOMPARE(h.current_history_index(), 2);
        QVERIFY(h.canGoBack() && !h.canGoForward());
        QCOMPARE(h.go_back(), u"B"_s);
        QVERIFY(h.canGoBack() && h.canGoForward());
        QCOMPARE(h.go_back(), u"A"_s);
        QVERIFY(!h.canGoBack() && h.canGoForward());
        // At the first entry nothing is returned and the place stays at A, which the next step
        // relies on.
        QVERIFY(!h.go_back());
        // Adding from the middle drops what lay ahead: with A, B, C and the place at A, B and C
        // go, D follows A, and the index becomes 1.
        h.add_to_history(u"D"_s);
        QCOMPARE(h.entries(), (QStringList{u"A"_s, u"D"_s}));
        QCOMPARE(h.current_history_index(), 1);
        QVERIFY(!h.canGoForward());
        QVERIFY(!h.go_forward());
    }
};

QTEST_GUILESS_MAIN(TestHelpSearch)
#include "tst_helpsearch.moc"
