// SPDX-License-Identifier: GPL-3.0-or-later
// The documents shown, oldest first, and where the user stands among them.
// Opening a document after stepping back drops the entries ahead.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kolmira::help {

class NavigationHistory
{
public:
    void add_to_history(const QString &file_path);
    bool canGoBack() const { return m_index > 0; }
    bool canGoForward() const { return m_index < m_entries.size() - 1; }
    // Moves one step and answers the entry now current, or nothing when there
    // is no step to take.
    std::optional<QString> go_back();
    std::optional<QString> go_forward();

    const QList<QString> &entries() const { return m_entries; }
    // -1 while empty.
    qsizetype current_history_index() const { return m_index; }

private:
    QList<QString> m_entries;
    qsizetype m_index = -1;
};

} // namespace kolmira::help
