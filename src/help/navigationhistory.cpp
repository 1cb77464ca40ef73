// SPDX-License-Identifier: GPL-3.0-or-later
#include "navigationhistory.h"

namespace kolmira::help {

void NavigationHistory::add_to_history(const QString &file_path)
{
    // The entries ahead go before the append: with A, B, C and index 0, adding D leaves A, D and
    // index 1. In an empty history -1 meets -1, so nothing is cut.
    if (m_index < m_entries.size() - 1)
        m_entries.resize(m_index + 1);
    m_entries.append(file_path);
    m_index = m_entries.size() - 1;
}

std::optional<QString> NavigationHistory::go_back()
{
    if (!canGoBack())
        return std::nullopt;
    --m_index;
    return m_entries.at(m_index);
}

std::optional<QString> NavigationHistory::go_forward()
{
    if (!canGoForward())
        return std::nullopt;
    ++m_index;
    return m_entries.at(m_index);
}

} // namespace kolmira::help
