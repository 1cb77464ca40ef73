// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpsearch.h"

#include "pagetemplates.h"

#include <QSet>

#include <exception>
#include <string>
#include <vector>

namespace kolmira::help {

namespace {

// Searches titles and page texts for a term and builds the result page as HTML. _search_tree_nodes
// tests the titles; search_html_content takes pages through the cache, reduces them to plain text
// and cuts a context around the first hit; _merge_search_results joins both lists, one result to a
// path. A result's position in a list is its number in both _store_search_result_paths and
// _build_search_results_content, so the two must be given the same list. Contexts and highlights
// are measured in code points, not UTF-16 units.
bool isWhite(char32_t c)
{
    // QChar's white space lacks the four information separators that Unicode
    // also counts.
    return QChar::isSpace(c) || (c >= 0x1c && c <= 0x1f);
}

// Cutting at code-point positions cannot split a surrogate pair, which cutting a QString by units
// could.
std::u32string code_points(const QString &text)
{
    std::u32string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const uint c : text.toUcs4())
        out.push_back(static_cast<char32_t>(c));
    return out;
}

// Takes the half-open range from "from" up to but not including "to", which must not exceed the
// size. An empty or reversed range gives an empty text.
QString from_code_points(const std::u32string &cps, std::size_t from, std::size_t to)
{
    if (to <= from)
        return QString();
    return QString::fromUcs4(cps.data() + from, static_cast<qsizetype>(to - from));
}

// The full lower-case mapping, with the original position of every code
// point it gives: only the capital I with a dot above becomes two.
struct Lowered
{
    std::u32string text;
    std::vector<std::size_t> origin;
};

// For "aİb" the text becomes a, i, U+0307, b with the origins 0, 1, 1, 2. Both vectors grow
// together, so a position found in the text is a valid index into origin.
Lowered lower_with_origin(const std::u32string &cps)
{
    Lowered l;
    l.text.reserve(cps.size() + 1);
    l.origin.reserve(cps.size() + 1);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        // QChar::toLower gives one code point for one, so this mapping is written out; it matches
        // QString::toLower(), which makes the search term in search_html_content.
        if (c == 0x130) {
            l.text.push_back(U'i');
            l.origin.push_back(i);
            l.text.push_back(0x307);
            l.origin.push_back(i);
        } else {
            l.text.push_back(QChar::toLower(c));
            l.origin.push_back(i);
        }
    }
    return l;
}

// Takes what stands between "&" and ";". No value means that decodeEntities leaves the reference
// in the text as written. Names count letter case, so "AMP" is not decoded.
std::optional<int> parse_entity(QStringView name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (name.at(0) == u'#') {
        const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
        const QStringView digits = name.mid(hex ? 2 : 1);
        // Eight digits leave room for leading zeros before the largest code point, and their value
        // still fits in 32 bits in either base.
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        // The digits are checked one by one so that a sign or a blank is refused before toUInt
        // sees it.
        for (const QChar d : digits) {
            const char16_t u = d.unicode();
            const bool ok = (u >= u'0' && u <= u'9')
                            || (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
            if (!ok)
                return std::nullopt;
        }
        bool ok = false;
        const uint value = digits.toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogates and values above U+10FFFF stand for no character that could be put into
        // the text.
        if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        return static_cast<int>(value);
    }
    if (name == u"amp")
        return '&';
    if (name == u"lt")
        return '<';
    if (name == u"gt")
        return '>';
    if (name == u"quot")
        return '"';
    if (name == u"apos")
        return '\'';
    if (name == u"nbsp")
        return 0xA0;
    return std::nullopt;
}

} // namespace

QString trimSearchText(const QString &text)
{
    const std::u32string cps = code_points(text);
    std::size_t from = 0;
    std::size_t to = cps.size();
    while (from < to && isWhite(cps[from]))
        ++from;
    while (to > from && isWhite(cps[to - 1]))
        --to;
    return from_code_points(cps, from, to);
}

// "a<b>c<>d" gives "ac<>d": a tag needs at least one character between its brackets, so "<>" and a
// "<" at the very end stay as text.
QString stripTags(const QString &html)
{
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html.at(i);
        if (c == u'<' && i + 1 < n && html.at(i + 1) != u'>') {
            const qsizetype close = html.indexOf(u'>', i + 1);
            // No bracket closes any more, so the rest is text. Stopping here also saves a search
            // to the end for every later "<".
            if (close < 0) {
                out += QStringView(html).mid(i);
                break;
            }
            i = close + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString decodeEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'&') {
            // The longest reference decoded here is "&#x10FFFF;".
            const qsizetype semi = text.indexOf(u';', i + 1);
            if (semi > i && semi - i <= 12) {
                if (const auto cp = parse_entity(QStringView(text).mid(i + 1, semi - i - 1))) {
                    const char32_t value = static_cast<char32_t>(*cp);
                    out += QString::fromUcs4(&value, 1);
                    // Reading goes on behind the semicolon, so a decoded "&" is not decoded again:
                    // "&amp;lt;" gives "&lt;", not "<".
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// Tags go first. Decoding first would turn "&lt;b&gt;" into "<b>", and the page's visible text
// would then be removed as a tag.
QString pagePlainText(const QString &html)
{
    return decodeEntities(stripTags(html));
}

QString titleHitContext(const QString &search_text)
{
    return QStringLiteral("在文档标题中找到关键词 '") + search_text + u'\'';
}

// The results keep the order of the documents. An empty search text is contained in every title
// and so returns them all.
QList<SearchResult> _search_tree_nodes(const QList<DocEntry> &documents, const QString &search_text)
{
    const QString needle = search_text.toLower();
    QList<SearchResult> hits;
    for (const DocEntry &doc : documents) {
        if (doc.title.toLower().contains(needle))
            hits.append(SearchResult{doc.title, doc.path, titleHitContext(search_text)});
    }
    return hits;
}

// Returns at most one result for a path, with the context of its first hit. A page that cannot be
// read is passed over and counts neither as a cache hit nor as a miss.
TextSearchOutcome search_html_content(const QList<DocEntry> &documents, const QString &search_text,
                                      ContentCache &cache, const DocumentReader &read,
                                      const HelpLog &log)
{
    TextSearchOutcome outcome;
    const QString needle = search_text.toLower();
    QSet<QString> visited;
    for (const DocEntry &doc : documents) {
        // Two entries may lead to one file, for instance through a link; the first one's title
        // stands for it in the results.
        if (visited.contains(doc.path))
            continue;
        visited.insert(doc.path);
        // The try block covers a single document, so an exception costs that page its result but
        // not the search of the others.
        try {
            std::optional<QString> text = cache._get_cached_content(doc.path);
            if (text) {
                ++outcome.cache_hits;
            } else {
                text = read ? read(doc.path) : std::nullopt;
                if (!text)
                    continue;
                cache._cache_content(doc.path, *text);
                ++outcome.cache_misses;
            }
            const QString plain = pagePlainText(*text);
            // Entities are decoded and tags gone before the comparison, so a term broken up by
            // markup is still found, and a tag name is not.
            if (plain.toLower().contains(needle))
                outcome.results.append(
                    SearchResult{doc.title, doc.path, extract_context(plain, needle)});
        } catch (const std::exception &e) {
            writeLog(log, LogLevel::Error,
                     QStringLiteral("搜索文件 ") + doc.path + QStringLiteral(" 时出错: ")
                         + QString::fromUtf8(e.what()));
        }
    }
    return outcome;
}

// The first list has precedence: a page found by title and by text keeps its title entry,
// including that entry's context, and the later one is dropped.
QList<SearchResult> _merge_search_results(const QList<SearchResult> &tree_results,
                                          const QList<SearchResult> &content_results)
{
    QList<SearchResult> merged;
    QSet<QString> seen;
    for (const QList<SearchResult> *list : {&tree_results, &content_results}) {
        for (const SearchResult &r : *list) {
            if (seen.contains(r.path))
                continue;
            seen.insert(r.path);
            merged.append(r);
        }
    }
    return merged;
}

// Keys are searchResultPrefix followed by the position, counted from 0.
QHash<QString, QString> _store_search_result_paths(const QList<SearchResult> &search_results)
{
    QHash<QString, QString> paths;
    for (qsizetype n = 0; n < search_results.size(); ++n)
        paths.insert(searchResultPrefix + QString::number(n), search_results.at(n).path);
    return paths;
}

// With "abcdefghij", the term "e" and context_length 4, half is 2, the hit covers 4 up to 5, and
// the cut runs from 2 up to 7: "...cdefg...". The length thus counts the surroundings, not the
// term. Without a hit the start of the text is returned, with dots if it was shortened.
QString extract_context(const QString &text, const QString &search_term, int context_length)
{
    const std::size_t length = context_length > 0 ? static_cast<std::size_t>(context_length) : 0;
    const std::u32string cps = code_points(text);
    const Lowered lowered = lower_with_origin(cps);
    const std::u32string term = lower_with_origin(code_points(search_term)).text;
    // An empty term would be found at position 0, and the index pos + size - 1 below would wrap
    // around; it is treated as not found instead.
    const std::size_t pos = term.empty() ? std::u32string::npos : lowered.text.find(term);
    if (pos == std::u32string::npos) {
        if (cps.size() > length)
            return from_code_points(cps, 0, length) + QStringLiteral("...");
        return text;
    }
    // The occurrence in the text as written: from the character its first
    // lower-case code point came from to the one its last came from.
    const std::size_t first = lowered.origin[pos];
    // One past the last character of the hit. Going through origin keeps the cut right when
    // lower-casing has lengthened the text before or within the hit.
    const std::size_t last = lowered.origin[pos + term.size() - 1] + 1;
    const std::size_t half = length / 2;
    // The positions are unsigned, so the comparison comes before the subtraction; a hit near the
    // start begins the cut at 0.
    const std::size_t start = first > half ? first - half : 0;
    const std::size_t end = std::min(cps.size(), last + half);
    QString piece = from_code_points(cps, start, end);
    if (start > 0)
        piece.prepend(QStringLiteral("..."));
    if (end < cps.size())
        piece.append(QStringLiteral("..."));
    return piece;
}

// Compares the raw text and escapes the pieces afterwards. Escaping first would let a search for
// "amp" mark the inside of "&amp;" and break it.
QString _highlight_search_text(const QString &search_text, const QString &context)
{
    const std::u32string needle = code_points(search_text);
    const std::u32string hay = code_points(context);
    if (needle.empty())
        return escapeHtml(context);
    // Both sides are lowered one code point at a time, so a match has the length of the needle and
    // is copied from the context in its own letter case.
    auto same = [](char32_t a, char32_t b) { return QChar::toLower(a) == QChar::toLower(b); };
    QString out;
    std::size_t copied = 0;
    std::size_t i = 0;
    // Written as a sum because the sizes are unsigned: a context shorter than the needle would
    // make a difference wrap around.
    while (i + needle.size() <= hay.size()) {
        bool match = true;
        for (std::size_t k = 0; k < needle.size(); ++k) {
            if (!same(hay[i + k], needle[k])) {
                match = false;
                break;
            }
        }
        if (!match) {
            ++i;
            continue;
        }
        out += escapeHtml(from_code_points(hay, copied, i));
        out += QStringLiteral("<span style=\"background-color: #ffff00; font-weight: bold;\">");
        out += escapeHtml(from_code_points(hay, i, i + needle.size()));
        out += QStringLiteral("</span>");
        // Matches do not overlap: "aa" in "aaa" marks the first two letters only. copied then
        // marks where the next unmarked piece begins.
        i += needle.size();
        copied = i;
    }
    // The text behind the last match, or the whole context when nothing matched.
    out += escapeHtml(from_code_points(hay, copied, hay.size()));
    return out;
}

QString _build_search_results_content(const QString &search_text,
                                      const QList<SearchResult> &search_results)
{
    QString body = fillTemplate(SEARCH_RESULTS_HEADER, {{QStringLiteral("search_text"), search_text},
                                                        {QStringLiteral("result_count"),
                                                         QString::number(search_results.size())}});
    for (qsizetype n = 0; n < search_results.size(); ++n) {
        const SearchResult &r = search_results.at(n);
        // The index is the number that _store_search_result_paths puts behind the prefix. The
        // context is already HTML, with its text escaped by _highlight_search_text, while the
        // title is handed over as plain text.
        body += fillTemplate(SEARCH_RESULT_ITEM,
                             {{QStringLiteral("index"), QString::number(n)},
                              {QStringLiteral("title"), r.title},
                              {QStringLiteral("highlighted_context"),
                               _highlight_search_text(search_text, r.context), true}});
    }
    return body;
}

} // namespace kolmira::help
