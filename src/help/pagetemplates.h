// SPDX-License-Identifier: GPL-3.0-or-later
// The pages the help viewer builds itself: one HTML frame, the fragments that
// go into it, and the filling of their placeholders.
//
// Every value is escaped for HTML as it goes in (search text, titles, paths,
// error texts), so markup typed into the search box or carried by a file name
// shows as text. Only finished HTML is inserted as it is: the frame's head
// addition and body, and a context that the highlighter has already escaped.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kolmira::help {

// The five characters that carry meaning in HTML text and attribute values.
QString escapeHtml(const QString &text);

struct TemplateValue
{
    QString name;        // placeholder name, without braces
    QString text;        // the value
    bool isHtml = false; // finished HTML, inserted unescaped
};

// Replaces each "{name}" of the template by its value in one left-to-right
// pass; "{{" and "}}" become single braces; an unknown placeholder stays as
// written. Inserted values are never scanned again.
QString fillTemplate(const QString &tmpl, const QList<TemplateValue> &values);

// The CSS font declaration of every built page, naming the program's regular
// family when there is one.
QString fontRule(const std::optional<QString> &family);

// The frame of every built page, a template with {extra_head} and {content}.
QString get_html_base_template(const std::optional<QString> &family);
// The style element of the results page.
QString get_search_results_css(const std::optional<QString> &family);
// The style element of the page shown when a page cannot be displayed.
QString get_display_error_css(const std::optional<QString> &family);

// The frame filled with finished HTML.
QString buildPage(const std::optional<QString> &family, const QString &extraHead,
                  const QString &content);

extern const QString ERROR_TEMPLATE;            // {file_path}, {error}
extern const QString SYSTEM_ERROR_TEMPLATE;     // {message}
extern const QString SEARCH_NO_RESULT_TEMPLATE; // {search_text}, twice
extern const QString CATEGORY_INFO_TEMPLATE;    // {category_name}, twice
extern const QString SEARCH_RESULTS_JS;         // no placeholders
extern const QString SEARCH_RESULTS_HEADER;     // {search_text}, {result_count}
extern const QString SEARCH_RESULT_ITEM;        // {index}, {title}, {highlighted_context}
extern const QString DISPLAY_ERROR_TEMPLATE;    // {error}, {content}

// The most of a page's text that the display-error page repeats.
inline constexpr qsizetype displayErrorContentLimit = 64 * 1024;

// The page for a document that cannot be shown, and the page for a page that
// cannot be displayed (its content escaped and cut to the limit above).
QString errorPage(const std::optional<QString> &family, const QString &filePath,
                  const QString &error);
QString displayErrorPage(const std::optional<QString> &family, const QString &error,
                         const QString &content);

} // namespace kolmira::help
