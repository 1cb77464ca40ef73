// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagetemplates.h"

namespace kolmira::help {

namespace {

// A family name inside a double-quoted CSS string: quotes and backslashes
// escaped, and no "<" that could end the style element.
QString css_string_content(const QString &family)
{
    QString out;
    out.reserve(family.size());
    for (const QChar c : family) {
        // Only the backslash is added here; the character itself follows at the end of the loop
        // body, so a"b becomes a\"b.
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c == u'<') {
            // The trailing space ends the CSS escape. Without it a hex digit that follows would
            // join the number, and "<a" would be read as the single character U+03CA.
            out += QStringLiteral("\\3c ");
            continue;
        }
        // A raw line break would end the quoted CSS string early and spoil the declaration, so a
        // space takes its place.
        if (c == u'\n' || c == u'\r') {
            out += u' ';
            continue;
        }
        out += c;
    }
    return out;
}

// Doubles the braces of a text that is placed into a template before it is
// filled, so that it reaches the page as written.
QString brace_literal(QString text)
{
    // fillTemplate halves the pairs again: a family named A{content} goes into the template as
    // A{{content}} and comes out as A{content}, instead of pulling the page body into the style
    // element.
    text.replace(u'{', QStringLiteral("{{"));
    text.replace(u'}', QStringLiteral("}}"));
    return text;
}

} // namespace

// Reads the source once and writes to a separate string, so the ampersand of an entity it has just
// added is not escaped again. Text that is already escaped does get escaped a second time, so each
// value should pass through here once.
QString escapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// With name set to "{b}" and b set to "x", the template "{{a}} {name} {b}" gives "{a} {b} x": the
// pair collapses, the inserted "{b}" stays as it is, and only the template's own {b} is filled.
QString fillTemplate(const QString &tmpl, const QList<TemplateValue> &values)
{
    QString out;
    out.reserve(tmpl.size());
    const qsizetype n = tmpl.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = tmpl.at(i);
        // Tested before the placeholder lookup, so "{{name}}" gives "{name}" even when there is a
        // value called name. A lone brace at the very end of the template has no neighbour to
        // compare and is copied as plain text.
        if ((c == u'{' || c == u'}') && i + 1 < n && tmpl.at(i + 1) == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == u'{') {
            const qsizetype close = tmpl.indexOf(u'}', i + 1);
            // indexOf answers -1 when no closing brace follows; the test then fails and the
            // opening brace is copied like other text.
            if (close > i) {
                const QStringView name = QStringView(tmpl).mid(i + 1, close - i - 1);
                const TemplateValue *found = nullptr;
                for (const TemplateValue &v : values) {
                    if (name == v.name) {
                        // The first match ends the search, so of two values with the same name the
                        // earlier one is used.
                        found = &v;
                        break;
                    }
                }
                if (found) {
                    out += found->isHtml ? found->text : escapeHtml(found->text);
                    i = close + 1;
                    continue;
                }
            }
        }
        // After an unknown name only its opening brace is copied, and the scan resumes right
        // behind it. In "{a {b}" the lookup for "a {b" fails, yet {b} is still found and filled a
        // few steps later.
        out += c;
        ++i;
    }
    return out;
}

QString fontRule(const std::optional<QString> &family)
{
    // A missing family and an empty one are treated alike, since an empty name would put an empty
    // pair of quotes at the head of the font list.
    if (!family || family->isEmpty())
        return QStringLiteral(
            R"(font-family: "Source Han Sans SC", "Microsoft YaHei", sans-serif;)");
    return QStringLiteral("font-family: \"") + css_string_content(*family)
           + QStringLiteral(R"(", "Microsoft YaHei", sans-serif;)");
}

QString get_html_base_template(const std::optional<QString> &family)
{
    // This text still has to go through fillTemplate, which is why the CSS braces are doubled and
    // only the two placeholders have single ones. {extra_head} stands after the frame's own style
    // element, so an equally specific rule inserted there wins over the frame's rule.
    return QStringLiteral("\n<html>\n"
                          "<head>\n"
                          "    <link rel=\"stylesheet\" href=\"../styles.css\">\n"
                          "    <script src=\"qrc:///qtwebchannel/qwebchannel.js\"></script>\n"
                          "    <style>\n"
                          "        body {{\n"
                          "            ")
           + brace_literal(fontRule(family))
           + QStringLiteral("\n"
                            "            font-size: 12pt;\n"
                            "        }}\n"
                            "    </style>\n"
                            "    {extra_head}\n"
                            "</head>\n"
                            "<body>\n"
                            "    {content}\n"
                            "</body>\n"
                            "</html>\n");
}

QString get_search_results_css(const std::optional<QString> &family)
{
    const QString font = fontRule(family);
    // Unlike the frame, this is finished CSS with single braces. It can go into the frame as a
    // value, because inserted values are not scanned; doubled braces would reach the page doubled
    // and break the rules.
    return QStringLiteral("\n<style>\n"
                          "    .search-result {\n"
                          "        margin: 20px 0;\n"
                          "        padding: 15px;\n"
                          "        border: 1px solid #ddd;\n"
                          "        border-radius: 5px;\n"
                          "        background-color: #f9f9f9;\n"
                          "        ")
           + font
           + QStringLiteral("\n"
                            "        font-size: 12pt;\n"
                            "    }\n"
                            "    .search-result h3 {\n"
                            "        margin: 0 0 10px 0;\n"
                            "        color: #0066cc;\n"
                            "        text-decoration: underline;\n"
                            "        cursor: pointer;\n"
                            "        ")
           + font
           + QStringLiteral("\n"
                            "        font-size: 14pt;\n"
                            "    }\n"
                            "    .search-result h3:hover {\n"
                            "        color: #003366;\n"
                            "    }\n"
                            "    .search-result p {\n"
                            "        margin: 0;\n"
                            "        color: #333;\n"
                            "        line-height: 1.5;\n"
                            "    }\n"
                            "    .search-highlight {\n"
                            "        background-color: #ffff00;\n"
                            "        font-weight: bold;\n"
                            "    }\n"
                            "</style>\n");
}

QString get_display_error_css(const std::optional<QString> &family)
{
    // Inserted as the frame's head addition, this body rule comes after the frame's own and adds
    // the padding, while font and size stay the same.
    return QStringLiteral("\n<style>\n"
                          "    body { \n"
                          "        ")
           + fontRule(family)
           + QStringLiteral("\n"
                            "        font-size: 12pt;\n"
                            "        padding: 20px;\n"
                            "    }\n"
                            "    .error { \n"
                            "        color: red;\n"
                            "        background-color: #ffe6e6;\n"
                            "        padding: 10px;\n"
                            "        border-radius: 5px;\n"
                            "    }\n"
                            "</style>\n");
}

QString buildPage(const std::optional<QString> &family, const QString &extraHead,
                  const QString &content)
{
    // Both values go in unescaped, so whatever comes from a user, a file or an error must have
    // been escaped before it gets here. Braces in scripts or styles need no doubling, as they
    // arrive inside values.
    return fillTemplate(get_html_base_template(family),
                        {{QStringLiteral("extra_head"), extraHead, true},
                         {QStringLiteral("content"), content, true}});
}

// The error text stands in a pre element, so its line breaks stay visible.
const QString ERROR_TEMPLATE = QStringLiteral("\n<h1>加载文档失败</h1>\n"
                                              "<p>无法加载文档: {file_path}</p>\n"
                                              "<h2>错误信息:</h2>\n"
                                              "<pre>{error}</pre>\n"
                                              "<p>请检查文件是否存在且格式正确。</p>\n");

const QString SYSTEM_ERROR_TEMPLATE = QStringLiteral(
    "\n<h1>系统错误</h1>\n"
    "<p>{message}</p>\n"
    "<h2>可能的原因</h2>\n"
    "<ol>\n"
    "    <li>Kolmira HELP/HELPContent 文件夹不存在</li>\n"
    "    <li>Kolmira HELP/HELPContent 文件夹中没有 HTML 文档</li>\n"
    "    <li>文件权限问题</li>\n"
    "</ol>\n"
    "<h2>解决方案</h2>\n"
    "<ol>\n"
    "    <li>确保 Kolmira HELP/HELPContent 文件夹存在于程序目录中</li>\n"
    "    <li>检查文件夹中是否包含 .html 文件</li>\n"
    "    <li>确保程序有读取文件的权限</li>\n"
    "</ol>\n"
    "<hr>\n"
    "<p><em>如需帮助，请联系技术支持。</em></p>\n");

// fillTemplate looks the name up at each occurrence, so a single search_text value fills both
// places.
const QString SEARCH_NO_RESULT_TEMPLATE = QStringLiteral(
    "\n<h1>搜索结果</h1>\n"
    "<p>未找到包含 <strong>\"{search_text}\"</strong> 的文档。</p>\n"
    "<h2>建议</h2>\n"
    "<ol>\n"
    "    <li>检查拼写是否正确</li>\n"
    "    <li>尝试使用更简单的关键词</li>\n"
    "    <li>浏览左侧目录查找相关内容</li>\n"
    "</ol>\n"
    "<hr>\n"
    "<p><em>搜索关键词: {search_text}</em></p>\n");

const QString CATEGORY_INFO_TEMPLATE = QStringLiteral(
    "\n<h1>{category_name}</h1>\n"
    "<p>这是 <strong>{category_name}</strong> 分类下的文档列表。</p>\n"
    "<p>请在左侧导航树中选择具体的文档进行查看。</p>\n"
    "<hr>\n"
    "<p><em>提示: 您可以使用搜索功能快速查找特定内容。</em></p>\n");

// Opens the window's channel when the page has Qt's transport; without it a
// click falls back to an address that the window's routing recognises.
const QString SEARCH_RESULTS_JS = QStringLiteral(
    "\n<script src=\"qrc:///qtwebchannel/qwebchannel.js\"></script>\n"
    "<script>\n"
    "    if (typeof qt !== 'undefined' && qt.webChannelTransport) {\n"
    "        new QWebChannel(qt.webChannelTransport, function (channel) {\n"
    "            window.bridge = channel.objects.bridge;\n"
    "            console.log('WebChannel已加载，bridge对象:', window.bridge);\n"
    "        });\n"
    "    } else {\n"
    "        console.log('Qt WebChannel不可用');\n"
    "    }\n"
    "    function loadSearchResult(index) {\n"
    "        console.log('点击搜索结果:', index);\n"
    "        if (window.bridge) {\n"
    "            console.log('调用窗口方法 loadSearchResult:', index);\n"
    "            window.bridge.loadSearchResult(index);\n"
    "        } else {\n"
    "            var target = 'file://search_result_' + index;\n"
    "            console.log('使用备用方法，导航到:', target);\n"
    "            window.location.href = target;\n"
    "        }\n"
    "    }\n"
    "</script>\n");

// A template value holds text, so the count has to be turned into a string before it is passed in.
const QString SEARCH_RESULTS_HEADER = QStringLiteral(
    "\n<h1>搜索结果</h1>\n"
    "<p>您的搜索 <strong>\"{search_text}\"</strong> 返回了 {result_count} 个结果。</p>\n"
    "<hr>\n");

// The index lands unquoted in a script call, where HTML escaping gives no protection, so it must
// be a plain decimal number. The link's own address does nothing; the click works through
// loadSearchResult, which SEARCH_RESULTS_JS defines and the page must therefore contain.
// highlighted_context has to be passed as finished HTML, or its highlighting tags would show as
// text.
const QString SEARCH_RESULT_ITEM = QStringLiteral(
    "\n<div class=\"search-result\">\n"
    "    <h3><a href=\"javascript:void(0)\" onclick=\"loadSearchResult({index})\" "
    "style=\"color: #0066cc; text-decoration: underline;\">{title}</a></h3>\n"
    "    <p>{highlighted_context}</p>\n"
    "</div>\n");

// The box's look comes from the .error rule in get_display_error_css, so the page needs that style
// in its head.
const QString DISPLAY_ERROR_TEMPLATE = QStringLiteral("\n<h2>内容显示错误</h2>\n"
                                                      "<div class=\"error\">\n"
                                                      "    <strong>错误信息:</strong> {error}\n"
                                                      "</div>\n"
                                                      "<h3>原始内容:</h3>\n"
                                                      "<pre>{content}</pre>\n");

QString errorPage(const std::optional<QString> &family, const QString &filePath,
                  const QString &error)
{
    // The fragment is filled first, with escaping, and the result then enters the frame as
    // finished HTML. A path such as a{error}.html keeps its braces through both passes, because
    // neither scans what it inserts.
    const QString body = fillTemplate(ERROR_TEMPLATE, {{QStringLiteral("file_path"), filePath},
                                                       {QStringLiteral("error"), error}});
    return buildPage(family, QString(), body);
}

QString displayErrorPage(const std::optional<QString> &family, const QString &error,
                         const QString &content)
{
    QString shown = content;
    // The cut comes before the escaping, so it cannot split an entity, though the escaped text may
    // end up longer than the limit. The limit counts UTF-16 units: 65536 of them are shown whole,
    // while 65537 are cut to 65536 and marked with dots.
    if (shown.size() > displayErrorContentLimit) {
        // If unit 65535, the last one kept, is the first half of a surrogate pair, the cut moves
        // back to 65535 units and drops the whole character.
        qsizetype cut = displayErrorContentLimit;
        if (shown.at(cut - 1).isHighSurrogate())
            --cut; // never half a character
        shown = shown.left(cut) + QStringLiteral("\n...");
    }
    const QString body = fillTemplate(DISPLAY_ERROR_TEMPLATE, {{QStringLiteral("error"), error},
                                                               {QStringLiteral("content"), shown}});
    return buildPage(family, get_display_error_css(family), body);
}

} // namespace kolmira::help
