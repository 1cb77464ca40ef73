// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "caderror.h"

#include "common/log.h"

#include <QDir>
#include <QFileInfo>

namespace kolmira::cad {

// Keeps the list of drawings and picks among those still open. Closed documents stay in the
// vector, so counting, indexing, listing and the search for the active document each skip them.
// The application works on documents only through that list.
int Documents::count() const
{
    int n = 0;
    for (const auto &d : m_documents)
        if (!d->isClosed())
            ++n;
    return n;
}

Document &Documents::item(int index) const
{
    // n advances on open documents only: with the first of three closed, index 0 gives the second.
    // A negative index matches none and throws.
    int n = 0;
    for (const auto &d : m_documents)
        if (!d->isClosed() && n++ == index)
            return *d;
    throw CadError(QStringLiteral("没有第 %1 个打开的图形（共 %2 个）").arg(index).arg(count()));
}

QList<Document *> Documents::list() const
{
    QList<Document *> out;
    for (const auto &d : m_documents)
        if (!d->isClosed())
            out.append(d.get());
    return out;
}

Document &Documents::open(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw CadError(QStringLiteral("图形文件路径为空"));
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_documents.push_back(Document::open(absolute));
    Document &doc = *m_documents.back();
    // What the reader could not represent is worth a line in the log.
    for (const QString &w : doc.readWarnings())
        log::logger(QStringLiteral("cad")).warning(QStringLiteral("%1: %2").arg(doc.name(), w));
    return doc;
}

Document &Documents::add()
{
    m_documents.push_back(std::make_unique<Document>());
    return *m_documents.back();
}

Document *Application::activeDocument() const
{
    const auto &docs = m_documents.m_documents;
    // The vector is in order of opening, so the search runs from the back; closing the newest
    // document makes the one before it active.
    for (auto it = docs.rbegin(); it != docs.rend(); ++it)
        if (!(*it)->isClosed())
            return it->get();
    return nullptr;
}

void Application::zoomExtents()
{
    Document *doc = activeDocument();
    if (!doc)
        throw CadError(QStringLiteral("没有打开的图形，无法缩放"));
    doc->zoomExtents();
}

void Application::quit()
{
    // Documents closed earlier are not in the list, so a second call finds nothing to do.
    for (Document *d : m_documents.list())
        d->close(false);
}

} // namespace kolmira::cad
