// SPDX-License-Identifier: GPL-3.0-or-later
// The help search: document titles and page texts, without regard to letter
// case, merged into one list in which each document stands once.
//
// A page's text is its HTML without tags, with its character references
// decoded, so a hit is what the reader sees, and the excerpt shown around it
// is plain text that the results page escapes piece by piece.
#pragma once

#include "contentcache.h"
#include "helpscan.h"
#include "helpservices.h"
#include "helpsettings.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kolmira::help {

struct SearchResult
{
    QString title;
    QString path;
    QString context; // plain text
};

// Removes white space (every Unicode kind, the ideographic space included)
// from both ends.
QString trimSearchText(const QString &text);

// Every stretch "<", one or more characters other than ">", ">" removed.
QString stripTags(const QString &html);
// The XML entities, &nbsp; and numeric character references decoded; any
// other "&...;" stays as written.
QString decodeEntities(const QString &text);
// What the search compares: tags stripped, then references decoded.
QString pagePlainText(const QString &html);

QString titleHitContext(const QString &search_text);

// Title hits over the documents in tree order.
QList<SearchResult> _search_tree_nodes(const QList<DocEntry> &documents, const QString &search_text);

using DocumentReader = std::function<std::optional<QString>(const QString &file_path)>;

struct TextSearchOutcome
{
    QList<SearchResult> results;
    int cache_hits = 0;
    int cache_misses = 0;
};

// Text hits over the documents, each file once, its text from the cache or
// read and stored. A document that cannot be read is left out (the reader
// reports it); an error while one document is handled is logged and leaves
// that document out.
TextSearchOutcome search_html_content(const QList<DocEntry> &documents, const QString &search_text,
                                      ContentCache &cache, const DocumentReader &read,
                                      const HelpLog &log);

// Title hits first, then text hits of documents not listed yet.
QList<SearchResult> _merge_search_results(const QList<SearchResult> &tree_results,
                                          const QList<SearchResult> &content_results);

// "search_result_<n>" → path of entry n, n from 0.
QHash<QString, QString> _store_search_result_paths(const QList<SearchResult> &search_results);

// The piece of text around the first case-insensitive occurrence of the
// term: up to half the length before it and half after it, with "..." where
// text was left out; the beginning of the text when the term is not in it.
QString extract_context(const QString &text, const QString &search_term,
                        int context_length = CONTEXT_LENGTH);

// The context as HTML, every occurrence of the search text (literal, case
// ignored) marked, every piece escaped.
QString _highlight_search_text(const QString &search_text, const QString &context);

// The body of the results page: header and one entry per result, numbered
// from 0 as the keys of _store_search_result_paths.
QString _build_search_results_content(const QString &search_text,
                                      const QList<SearchResult> &search_results);

} // namespace kolmira::help
