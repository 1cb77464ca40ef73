// SPDX-License-Identifier: GPL-3.0-or-later
#include "valuecount.h"

#include <cstring>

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
    const char *p = data.data();
    const char *const end = p + data.size();
    while (p < end) {
        p = static_cast<const char *>(std::memchr(p, '<', std::size_t(end - p)));
        if (!p)
            return;
        const char *const name = p + 1;
        const char *const limit = end - name > longestName ? name + longestName : end;
        const char *q = name;
        while (q < limit && !endsName(*q))
            ++q;
        if (q == limit) {
            if (limit == end) { // the name goes on in the next piece
                m_carry = QByteArray(p, end - p);
                return;
            }
            p = q; // too long a name
            continue;
        }
        QByteArrayView local(name, q - name);
        if (const qsizetype colon = local.lastIndexOf(':'); colon >= 0)
            local = local.sliced(colon + 1);
        if ((local == "v" || local == "is") && *q != '/')
            ++m_count;
        p = q;
    }
}

} // namespace kolmira::ooxml
