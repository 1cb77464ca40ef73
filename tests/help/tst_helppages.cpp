// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/pagetemplates.h"
#include "help/scrollscript.h"
#include "help/viewlimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace kolmira::help;
using namespace Qt::Literals::StringLiterals;

// Checks the page and script builders purely as text: templates are filled, then the resulting
// strings are searched or measured. Slots ending in _data supply the rows for the slot of the same
// name, which runs once per row.
class TestHelpPages : public QObject
{
    Q_OBJECT

private slots:
    void fillingEscapesValues_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown"); // the value as it stands in the page
        QTest::newRow("script in the search text")
            << SEARCH_NO_RESULT_TEMPLATE << u"search_text"_s << u"<script>alert(1)</script>"_s
            << u"&lt;script&gt;alert(1)&lt;/script&gt;"_s;
        // Braces are not escaped, so this value appears unchanged. It must also not be taken for a
        // placeholder once it has been inserted.
        QTest::newRow("placeholder in the search text")
            << SEARCH_RESULTS_HEADER << u"search_text"_s << u"{result_count}"_s
            << u"{result_count}"_s;
        QTest::newRow("markup in a category name")
            << CATEGORY_INFO_TEMPLATE << u"category_name"_s << u"<img src=x onerror=alert(1)>"_s
            << u"&lt;img src=x onerror=alert(1)&gt;"_s;
        QTest::newRow("ampersand and quotes in a path")
            << ERROR_TEMPLATE << u"file_path"_s << u"/h/a&b\"c'.html"_s
            << u"/h/a&amp;b&quot;c&#39;.html"_s;
        QTest::newRow("markup in an error") << SYSTEM_ERROR_TEMPLATE << u"message"_s
                                            << u"</pre><b>x"_s << u"&lt;/pre&gt;&lt;b&gt;x"_s;
    }

    void fillingEscapesValues()
    {
        QFETCH(QString, tmpl);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // Fills a single placeholder; any others in the template have no value here and stay as
        // they are, so only the named one is expected to vanish.
        const QString page = fillTemplate(tmpl, {{name, value}});
        QVERIFY2(page.contains(shown), qPrintable(page));
        QVERIFY(!page.contains(u'{' + name + u'}'));
        // Limited to values with an opening bracket, because the {result_count} value is meant to
        // appear in its raw form.
        if (value.contains(u'<'))
            QVERIFY(!page.contains(value));
    }

    void fillingIsOnePass()
    {
        // Doubled braces shrink to single ones, so {{a}} gives {a}. Then {a} gives {b}, which is
        // not read again, {b} gives B, and {c} stays because it has no value.
        QCOMPARE(fillTemplate(u"{{a}} {a} {b} {c}"_s, {{u"a"_s, u"{b}"_s}, {u"b"_s, u"B"_s}}),
                 u"{a} {b} B {c}"_s);
        // Finished HTML goes in as it is.
        QCOMPARE(fillTemplate(u"<p>{x}</p>"_s, {{u"x"_s, u"<i>i</i>"_s, true}}),
                 u"<p><i>i</i></p>"_s);
    }

    void frame()
    {
        const QString frame = get_html_base_template(u"Noto Sans CJK SC"_s);
        QVERIFY(frame.startsWith(
            u"\n<html>\n<head>\n    <link rel=\"stylesheet\" href=\"../styles.css\">"_s));
        // The frame is itself a template, so its CSS braces are still doubled at this stage. They
        // become single only when buildPage fills the two placeholders.
        QVERIFY(frame.contains(u"        body {{\n"_s));
        QVERIFY(frame.contains(u"{extra_head}"_s) && frame.contains(u"{content}"_s));
        const QString page = buildPage(u"Noto Sans CJK SC"_s, QString(), u"<p>x</p>"_s);
        QVERIFY(page.contains(
            u"        body {\n            font-family: \"Noto Sans CJK SC\", \"Microsoft YaHei\", sans-serif;\n            font-size: 12pt;\n        }\n"_s));
        QVERIFY(page.contains(u"\n    \n</head>"_s)); // empty head addition
        QVERIFY(page.contains(u"<body>\n    <p>x</p>\n</body>"_s));
        QVERIFY(!page.contains(u"{{"_s) && !page.contains(u"{extra_head}"_s));
        // Without the program's font the fixed rule stands everywhere.
        const QString fallback
            = u"font-family: \"Source Han Sans SC\", \"Microsoft YaHei\", sans-serif;"_s;
        QVERIFY(buildPage(std::nullopt, QString(), QString()).contains(fallback));
        // The rule is expected twice in the search results style and once in the error style, so a
        // count is compared instead of mere presence.
        QCOMPARE(get_search_results_css(std::nullopt).count(fallback), 2);
        QCOMPARE(get_display_error_css(std::nullopt).count(fallback), 1);
        QVERIFY(get_search_results_css(std::nullopt).contains(u"    .search-result {\n"_s));
        // A family name cannot close its string or the style element.
        QVERIFY(
            fontRule(u"a\"b</style>{x}"_s).startsWith(u"font-family: \"a\\\"b\\3c /style>{x}\""_s));
        // Braces in a family name pass through the filling untouched, even though they look like a
        // placeholder.
        QVERIFY(buildPage(u"{x}"_s, QString(), QString()).contains(u"\"{x}\""_s));
    }

    void displayErrorPageIsEscapedAndCut()
    {
        const QString content = u"<script>x</script>"_s + QString(100000, u'人');
        const QString page = displayErrorPage(std::nullopt, u"<e>"_s, content);
        QVERIFY(page.contains(u"<strong>错误信息:</strong> &lt;e&gt;"_s));
        QVERIFY(page.contains(u"<pre>&lt;script&gt;x&lt;/script&gt;"_s));
        QVERIFY(!page.contains(u"<script>x"_s));
        // The cut counts raw characters before escaping. The script text in front is 8 + 1 + 9 =
        // 18 characters and uses up that much of the limit, although it grows to 30 once its four
        // brackets are escaped.
        QVERIFY(page.count(u'人') == displayErrorContentLimit - 18);
        QVERIFY(fitsInView(page));
        QVERIFY(page.contains(u".error { \n"_s));
    }

    void viewSizeLimit_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("fits");
        // Each such character is 3 bytes in UTF-8 and so 9 characters when percent-encoded. With
        // 17 for the paragraph tags, this row comes to 2,088,017 and the next to 2,101,517; the
        // limit must lie between them.
        QTest::newRow("232 000 Chinese characters") << 232000 << true;
        QTest::newRow("233 500 Chinese characters") << 233500 << false;
    }

    void viewSizeLimit()
    {
        QFETCH(int, characters);
        QFETCH(bool, fits);
        const QString html = u"<p>"_s + QString(characters, u'塔') + u"</p>"_s;
        QCOMPARE(fitsInView(html), fits);
        // The computed size must equal the length of a real encoding, since fitting depends on the
        // encoded length and not on the character count.
        QCOMPARE(percentEncodedSize(html), html.toUtf8().toPercentEncoding().size());
        const QString ascii = u"Az09-._~ /<&é"_s;
        // Mixes the cases: 8 unreserved characters count 1 each, the space and three signs count 3
        // each, and the two-byte é counts 6, which makes 26.
        QCOMPARE(percentEncodedSize(ascii), ascii.toUtf8().toPercentEncoding().size());
    }

    void scrollScriptLiteral_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("section id") << u"_1.4"_s;
        QTest::newRow("quotes and backslash") << u"a'b\"c\\d"_s;
        // U+2028 is legal inside a JSON string, but older JavaScript treats it as a line end that
        // breaks a string literal.
        QTest::newRow("line breaks") << u"a\nb\u2028c"_s;
        QTest::newRow("closing script tag") << u"</script><script>alert(1)//"_s;
    }

    void scrollScriptLiteral()
    {
        QFETCH(QString, id);
        const QString literal = jsStringLiteral(id);
        // Without a raw opening bracket the literal cannot end the script element around it, and
        // without a raw newline it stays a valid string.
        QVERIFY(!literal.contains(u'<') && !literal.contains(u'\n'));
        // Wrapped in an array to form a complete JSON document. Parsing it back shows that
        // escaping loses nothing of the id.
        const QJsonDocument parsed = QJsonDocument::fromJson((u'[' + literal + u']').toUtf8());
        QCOMPARE(parsed.array().at(0).toString(), id);
        const QString element = delayedScrollElement(ScrollTarget{id});
        // The one closing tag is the element's own; a second would mean that the id had leaked out
        // of its literal.
        QCOMPARE(element.count(u"</script>"_s), 1);
        QVERIFY(element.contains(u"getElementById("_s + literal + u')'));
        QVERIFY(element.contains(u"}, 500);"_s));
        // A target without an id still yields a valid script, with null in place of the element
        // lookup.
        QVERIFY(scrollScript(ScrollTarget{}).contains(u"var target = null;"_s));
    }
};

// String work needs no windows or fonts, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestHelpPages)
#include "tst_helppages.moc"
