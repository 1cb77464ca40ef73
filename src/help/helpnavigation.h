// SPDX-License-Identifier: GPL-3.0-or-later
// Which help document answers a request of the main window.
#pragma once

#include "helpscan.h"

#include <QString>

#include <optional>

namespace kolmira::help {

// A page's help link asks for a numbered section ("3.2"): the first document
// whose title contains it, letter case counting; nothing when none does.
std::optional<DocPaths::Entry> findSectionDocument(const DocPaths &doc_paths,
                                                   const QString &section_name);

// The help button asks for a tab's chapter by its title: that title, else the
// first title containing it or contained in it (case ignored), else the first
// document; nothing only when there is no document.
std::optional<DocPaths::Entry> findTabDocument(const DocPaths &doc_paths,
                                               const QString &target_title);

} // namespace kolmira::help
