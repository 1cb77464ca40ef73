// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's application object, standing where the drawing jobs used to
// drive an outside CAD program. It is in-process and instant: there is
// nothing to wait for. Documents exist only once a job opens or adds them,
// so closing "every open document" never touches anything of the user's.
#pragma once

#include "document.h"

#include <QString>

#include <memory>
#include <vector>

namespace kolmira::cad {

class Documents
{
public:
    Documents() = default;
    Documents(const Documents &) = delete;
    Documents &operator=(const Documents &) = delete;

    // Open documents, in the order they were opened.
    int count() const;
    Document &item(int index) const; // CadError when out of range
    // Reads a DXF drawing (path made absolute). CadError naming the file when
    // it is missing, unreadable or corrupt.
    Document &open(const QString &path);
    // A new, empty drawing.
    Document &add();
    // Open documents at this moment (closing them while iterating is fine).
    QList<Document *> list() const;

private:
    friend class Application;
    // Closed documents stay allocated until the application goes, so a held
    // reference never dangles.
    std::vector<std::unique_ptr<Document>> m_documents;
};

class Application
{
public:
    Application() = default;
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    Documents &documents() { return m_documents; }
    // The most recently opened or added document still open; nullptr if none.
    Document *activeDocument() const;
    // Zooms the active document; CadError when no document is open.
    void zoomExtents();
    // Closes every open document without saving. Harmless when repeated.
    void quit();

private:
    Documents m_documents;
    bool m_visible = false;
};

} // namespace kolmira::cad
