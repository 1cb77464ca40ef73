// SPDX-License-Identifier: GPL-3.0-or-later
// The help window as the program's shell sees it.
//
// The window itself lives in the help module, which links the web engine and
// is loaded on the first help request (helploader.h); the shell holds it only
// through this interface, so nothing of the web engine is loaded before then.
#pragma once

#include "helpscan.h"
#include "helpservices.h"
#include "scrollscript.h"

#include <QString>

#include <optional>

class QMainWindow;

namespace kolmira::help {

class HelpViewer
{
public:
    virtual ~HelpViewer() = default;

    // The top-level window (deleting it deletes the viewer).
    virtual QMainWindow *mainWindow() = 0;
    // Document title → path, in tree order.
    virtual const DocPaths &doc_paths() const = 0;
    // Shows the document, records it in the history and selects it in the
    // tree; with a scroll target, the page scrolls there once it has loaded.
    virtual void load_html_file_and_select_tree(const QString &file_path, const QString &title,
                                                const std::optional<ScrollTarget> &scroll = {})
        = 0;
    // Scroll the page on show now.
    virtual void scroll_to_anchor(const QString &anchor_id) = 0;
    virtual void scroll_to_bottom() = 0;
};

// The module's one entry point: builds a help window (not shown). Answers
// nothing, with the reason in `error`, when it cannot be built.
using CreateHelpViewer = HelpViewer *(*) (const HelpServices &services, QString *error);
inline constexpr char createHelpViewerSymbol[] = "kolmira_create_help_viewer";

} // namespace kolmira::help
