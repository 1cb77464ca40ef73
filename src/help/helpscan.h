// SPDX-License-Identifier: GPL-3.0-or-later
// The help folder as categories of documents.
//
// Each folder below the help folder, at any depth, is a category named by the
// folder (folders of one name share a category; "Equations" gives none), and
// its ".html" files are the documents. Entries are taken in code-point order
// of their names, so the tree and the first match of a title are the same on
// every machine. Every path is canonical and absolute: one file has one form
// in the tree, the history, the cache and the links, and a file whose real
// place lies outside the help folder is not listed.
#pragma once

#include "helpservices.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace kolmira::help {

struct DocEntry
{
    QString title;
    QString path; // canonical, absolute
};

struct DocCategory
{
    QString name;
    QList<DocEntry> entries;
};

struct DocStructure
{
    QString root; // canonical path of the help folder; empty when it does not exist
    QList<DocCategory> categories;
};

// "1.2概述" → "1.2 概述": a blank after a leading section number that holds a
// full stop; every other name unchanged.
QString _format_document_title(const QString &filename);

// The name up to its last full stop; a name whose only full stops lead it is
// its own stem.
QString fileStem(const QString &fileName);

// Orders texts by their Unicode code points.
bool codePointLess(const QString &a, const QString &b);

// Walks the help folder. A missing folder gives one error record and an
// empty result; otherwise the time taken is logged.
DocStructure scan_help_directory(const QString &help_dir, const HelpLog &log);

// Document title → path, in the order each title was first met. A title met
// again keeps its place and takes the later path (logged as a duplicate: the
// tree still opens each of them by its own path).
class DocPaths
{
public:
    using Entry = std::pair<QString, QString>; // title, path

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    bool contains(const QString &title) const { return m_index.contains(title); }
    QString value(const QString &title) const;
    const QList<Entry> &entries() const { return m_entries; }
    // Answers false when the title was there already.
    bool insert(const QString &title, const QString &path);

private:
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

DocPaths makeDocPaths(const DocStructure &structure, const HelpLog &log);

} // namespace kolmira::help
