// SPDX-License-Identifier: GPL-3.0-or-later
#include "valuecount.h"

namespace kolmira::ooxml {

namespace {

// A prefix and a name longer than this belong to no value tag worth
// counting: a cell written with them takes more bytes than the cap on a
// part's size leaves for two million cells.
constexpr qsizetype longestName = 64;

bool endsName(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

} // namespace

void ValueCounter::feed(QByteArrayView piece)
{
    QByteArray joined;
    QByteArrayView data = piece;
    if (!m_carry.isEmpty()) {
        joined = m_carry;
        joined.append(piece);
        m_carry.clear();
        data = joined;
    }
    // Tags lie a few bytes apart in a dense sheet: a plain loop over the
    // bytes beats a call per tag.
    const char *const end = data.data() + data.size();
    for (const char *p = data.data(); p < end; ++p) {
        if (*p != '<')
            continue;
        const char *const name = p + 1;
        if (name < end && (*name == '/' || *name == '?' || *name == '!'))
            continue; // an end tag, a declaration or a comment
        const char *const limit = end - name > longestName ? name + longestName : end;
        const char *local = name;
        const char *q = name;
        while (q < limit && !endsName(*q)) {
            if (*q == ':')
                local = q + 1;
            ++q;
        }
        if (q == limit) {
            if (limit == end) { // the name goes on in the next piece
                m_carry = QByteArray(p, end - p);
                return;
            }
            p = q - 1; // too long a name
            continue;
        }
        const qsizetype length = q - local;
        if (*q != '/'
            && ((length == 1 && local[0] == 'v')
                || (length == 2 && local[0] == 'i' && local[1] == 's')))
            ++m_count;
        p = q - 1;
    }
}

} // namespace kolmira::ooxml
