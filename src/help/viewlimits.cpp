// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewlimits.h"

namespace kolmira::help {

namespace {

bool unreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_' || c == '~';
}

} // namespace

qsizetype percentEncodedSize(const QString &html)
{
    const QByteArray utf8 = html.toUtf8();
    qsizetype size = 0;
    for (const char c : utf8)
        size += unreserved(c) ? 1 : 3;
    return size;
}

bool fitsInView(const QString &html)
{
    // Every UTF-16 unit gives at most three UTF-8 bytes, each at most three
    // characters encoded: a short page needs no counting.
    if (html.size() * 9 <= maxEncodedPageBytes)
        return true;
    return percentEncodedSize(html) <= maxEncodedPageBytes;
}

} // namespace kolmira::help
