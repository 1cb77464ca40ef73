// SPDX-License-Identifier: GPL-3.0-or-later
#include "contentcache.h"

namespace kolmira::help {

// Keeps two members in step: m_order lists each cached path once by time of entry, m_texts maps it
// to its text. Lookups leave the order alone, so being read often does not save a text from
// eviction.
std::optional<QString> ContentCache::_get_cached_content(const QString &file_path) const
{
    const auto it = m_texts.constFind(file_path);
    if (it == m_texts.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> ContentCache::_cache_content(const QString &file_path, const QString &content)
{
    std::optional<QString> evicted;
    if (m_order.size() >= m_limit) {
        evicted = m_order.takeFirst();
        m_texts.remove(*evicted);
    }
    if (!m_texts.contains(file_path))
        m_order.append(file_path);
    m_texts.insert(file_path, content);
    return evicted;
}

} // namespace kolmira::help
