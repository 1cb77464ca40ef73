// SPDX-License-Identifier: GPL-3.0-or-later
// The page texts the search has read, so a repeated search reads no file
// again. First in, first out: the oldest text leaves when the cache is full.
#pragma once

#include "helpsettings.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kolmira::help {

class ContentCache
{
public:
    explicit ContentCache(int limit = cacheSizeLimit)
        : m_limit(limit > 0 ? limit : 1)
    {}

    std::optional<QString> _get_cached_content(const QString &file_path) const;
    // When full, removes the entry stored first before storing; answers the
    // path it removed, or nothing.
    std::optional<QString> _cache_content(const QString &file_path, const QString &content);

    qsizetype size() const { return m_order.size(); }
    int limit() const { return m_limit; }
    // Paths in the order they entered.
    const QList<QString> &paths() const { return m_order; }

private:
    int m_limit;
    QList<QString> m_order;
    QHash<QString, QString> m_texts;
};

} // namespace kolmira::help
