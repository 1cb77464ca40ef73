// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrollscript.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kolmira::help {

QString jsStringLiteral(const QString &text)
{
    // A one-element JSON array gives the string in JSON's escaping.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Dropping the first and last byte removes the array's brackets but keeps the quotes: ["a"]
    // becomes "a", a complete literal.
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    // Inside a script element, a closing script tag in the text would end the element early. The
    // script still reads the escape as "<".
    literal.replace(u'<', QStringLiteral("\\u003c"));
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

QString scrollScript(const ScrollTarget &target)
{
    // An empty anchor gives null here, and getElementById gives null for an id the page lacks, so
    // both cases reach the else branch and scroll to the bottom.
    const QString element = target.anchor.isEmpty() ? QStringLiteral("null")
                                                    : QStringLiteral("document.getElementById(")
                                                          + jsStringLiteral(target.anchor) + u')';
    return QStringLiteral("(function () {\n"
                          "    var target = ")
           + element
           + QStringLiteral(";\n"
                            "    if (target) {\n"
                            "        target.scrollIntoView({behavior: 'smooth', block: 'start'});\n"
                            "    } else {\n"
                            "        var page = document.body || document.documentElement;\n"
                            "        window.scrollTo({top: page ? page.scrollHeight : 0, "
                            "behavior: 'smooth'});\n"
                            "    }\n"
                            "})();");
}

QString delayedScrollElement(const ScrollTarget &target, int delayMs)
{
    // The delay counts from the load event, not from when the script is read, so this element must
    // be in the page before that event fires.
    return QStringLiteral("\n<script>\nwindow.addEventListener('load', function () {\n"
                          "setTimeout(function () {\n")
           + scrollScript(target) + QStringLiteral("\n}, ") + QString::number(delayMs)
           + QStringLiteral(");\n});\n</script>\n");
}

} // namespace kolmira::help
