// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpnavigation.h"

namespace kolmira::help {

// Picks a document by comparing titles in the order of entries(), so the earliest match wins. An
// empty section name is contained in any title and gives the first document.
std::optional<DocPaths::Entry> findSectionDocument(const DocPaths &doc_paths,
                                                   const QString &section_name)
{
    for (const DocPaths::Entry &e : doc_paths.entries()) {
        if (e.first.contains(section_name))
            return e;
    }
    return std::nullopt;
}

std::optional<DocPaths::Entry> findTabDocument(const DocPaths &doc_paths,
                                               const QString &target_title)
{
    if (doc_paths.isEmpty())
        return std::nullopt;
    // The exact title is tried first, since an earlier entry that merely contains it would
    // otherwise win in the loop.
    if (doc_paths.contains(target_title))
        return DocPaths::Entry{target_title, doc_paths.value(target_title)};
    const QString wanted = target_title.toLower();
    for (const DocPaths::Entry &e : doc_paths.entries()) {
        const QString title = e.first.toLower();
        if (title.contains(wanted) || wanted.contains(title))
            return e;
    }
    return doc_paths.entries().first();
}

} // namespace kolmira::help
