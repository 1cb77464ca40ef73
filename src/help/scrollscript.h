// SPDX-License-Identifier: GPL-3.0-or-later
// The one script that scrolls a help page: to the element with an id, or to
// the end of the page when there is no such element or no id is asked for.
#pragma once

#include <QString>

namespace kolmira::help {

struct ScrollTarget
{
    QString anchor; // element id; empty: the end of the page
};

// The id as a JavaScript string literal (JSON, with "<" escaped so that the
// literal can stand inside a script element).
QString jsStringLiteral(const QString &text);

// A statement that scrolls the shown page smoothly.
QString scrollScript(const ScrollTarget &target);

// A script element to append to a document: it scrolls `delayMs` after the
// page's load event, so the scroll acts on the page it came with, whenever
// that page finishes loading.
QString delayedScrollElement(const ScrollTarget &target, int delayMs = 500);

} // namespace kolmira::help
