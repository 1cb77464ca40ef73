// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpscan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

namespace kolmira::help {

namespace {

// Walks the help folder depth first, gathers its pages into categories and turns these into an
// ordered title index. scan_help_directory resolves the root and starts Walk::visit at depth 0;
// visit hands a folder's listing to add_documents, which appends to the result's categories
// through a reference. makeDocPaths later flattens them in the same order through
// DocPaths::insert. The order of the walk therefore decides which of two equal titles sets the
// place and which one's path is kept.
const QString html_suffix = QStringLiteral(".html");
const QString equations_folder = QStringLiteral("Equations");
// Folders nest far less deeply than this; the bound only keeps a pathological
// tree (a loop through a mount) from running away.
constexpr int max_depth = 32;

bool isDigit(char32_t c)
{
    return QChar::digitValue(c) >= 0;
}

// Compares text only, so both paths must be canonical. The slash test keeps a sibling folder out:
// with root "/a/help", the path "/a/help2/x.html" starts with the root but has "2" where the slash
// must be.
bool inside(const QString &path, const QString &root)
{
    return path.size() > root.size() && path.startsWith(root) && path.at(root.size()) == u'/';
}

// The state of one scan. log and categories refer to objects of the caller, so a Walk must not
// outlive them.
struct Walk
{
    QString root;
    const HelpLog &log;
    QList<DocCategory> &categories;

    // The reference points into the list, and a later append may move the elements; finish with it
    // before asking for another category.
    DocCategory &category(const QString &name)
    {
        for (DocCategory &c : categories) {
            if (c.name == name)
                return c;
        }
        categories.append(DocCategory{name, {}});
        return categories.last();
    }

    static QFileInfoList sorted_entries(const QString &dir)
    {
        QFileInfoList entries = QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                            | QDir::Hidden | QDir::System,
                                                        QDir::NoSort);
        std::sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
            return codePointLess(a.fileName(), b.fileName());
        });
        return entries;
    }

    void visit(const QString &dir, int depth)
    {
        const QFileInfo self(dir);
        if (!self.isReadable() || !self.isExecutable())
            return; // cannot be listed: passed over, sub-folders too
        const QFileInfoList entries = sorted_entries(dir);
        // The help folder itself is depth 0 and forms no category, so pages lying directly in it
        // are not listed.
        if (depth > 0) {
            const QString name = self.fileName();
            // Only the category is left out here; the folders below this one are still walked.
            if (name != equations_folder)
                add_documents(name, entries);
        }
        if (depth >= max_depth)
            return;
        for (const QFileInfo &e : entries) {
            // Links to folders are not followed, which rules out loops through them. A link to a
            // page is taken in add_documents if its target lies inside the root.
            if (e.isDir() && !e.isSymLink())
                visit(e.filePath(), depth + 1);
        }
    }

    void add_documents(const QString &name, const QFileInfoList &entries)
    {
        QList<QFileInfo> pages;
        for (const QFileInfo &e : entries) {
            if (!e.isDir() && e.fileName().endsWith(html_suffix))
                pages.append(e);
        }
        // The category exists from its folder on, even without a page.
        DocCategory &target = category(name);
        // A folder whose single page bears its name shows that name unchanged: "3.1塔/3.1塔.html"
        // gets the title "3.1塔", while beside a second page it would become "3.1 塔". Links that
        // are skipped below still count as pages here.
        const bool ownNamed = pages.size() == 1 && fileStem(pages.first().fileName()) == name;
        for (const QFileInfo &page : pages) {
            const QString canonical = page.canonicalFilePath();
            if (canonical.isEmpty())
                continue; // a dangling link
            if (!inside(canonical, root)) {
                writeLog(log, LogLevel::Warning,
                         QStringLiteral("已跳过帮助目录之外的文件: ") + page.filePath());
                continue;
            }
            const QString title = ownNamed ? name
                                           : _format_document_title(fileStem(page.fileName()));
            target.entries.append(DocEntry{title, canonical});
        }
    }
};

} // namespace

// For "1.2概述" the run of digits and stops ends after three code points, so the blank goes in after
// three UTF-16 units.
QString _format_document_title(const QString &filename)
{
    const QList<uint> cps = filename.toUcs4();
    if (cps.isEmpty() || !isDigit(cps.first()) || !filename.contains(u'.'))
        return filename;
    qsizetype run = 0;
    while (run < cps.size() && (isDigit(cps.at(run)) || cps.at(run) == u'.'))
        ++run;
    // A name of digits and stops alone, such as "1.2", has no words to set apart.
    if (run == cps.size())
        return filename;
    // Back from code points to UTF-16 units: digits outside the BMP take two.
    qsizetype units = 0;
    for (qsizetype i = 0; i < run; ++i)
        units += QChar::requiresSurrogates(cps.at(i)) ? 2 : 1;
    return filename.left(units) + u' ' + filename.mid(units);
}

// "a.b.html" gives "a.b"; ".html" and "..html" come back whole, because nothing but stops stands
// before the last one.
QString fileStem(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return fileName;
    for (qsizetype i = 0; i < dot; ++i) {
        if (fileName.at(i) != u'.')
            return fileName.left(dot);
    }
    return fileName;
}

bool codePointLess(const QString &a, const QString &b)
{
    // UTF-16 order differs from code-point order only where a surrogate meets
    // a unit above them; comparing code points settles it.
    const QList<uint> ca = a.toUcs4();
    // U+1F600 begins with the unit D83D and would sort before U+FF08 by units; by code points it
    // comes after.
    const QList<uint> cb = b.toUcs4();
    return std::lexicographical_compare(ca.begin(), ca.end(), cb.begin(), cb.end());
}

DocStructure scan_help_directory(const QString &help_dir, const HelpLog &log)
{
    DocStructure result;
    const QFileInfo info(help_dir);
    if (!info.exists()) {
        writeLog(log, LogLevel::Error,
                 QStringLiteral("错误: 帮助文档目录 ") + help_dir + QStringLiteral(" 不存在"));
        return result;
    }
    QElapsedTimer clock;
    clock.start();
    // Set before the walk, which compares the canonical path of a page with it.
    result.root = info.canonicalFilePath();
    // A path that exists but is no folder leaves the categories empty; the time is logged all the
    // same.
    if (info.isDir()) {
        Walk walk{result.root, log, result.categories};
        walk.visit(result.root, 0);
    }
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    writeLog(log, LogLevel::Info,
             QStringLiteral("扫描完成，耗时: ") + QString::number(seconds, 'f', 2)
                 + QStringLiteral("秒"));
    return result;
}

QString DocPaths::value(const QString &title) const
{
    const auto it = m_index.constFind(title);
    return it == m_index.constEnd() ? QString() : m_entries.at(*it).second;
}

bool DocPaths::insert(const QString &title, const QString &path)
{
    const auto it = m_index.constFind(title);
    if (it != m_index.constEnd()) {
        m_entries[*it].second = path;
        return false;
    }
    // m_index holds positions in m_entries. The size before the append is the position of the new
    // entry, and it stays valid because entries are not removed or reordered.
    m_index.insert(title, m_entries.size());
    m_entries.append({title, path});
    return true;
}

DocPaths makeDocPaths(const DocStructure &structure, const HelpLog &log)
{
    DocPaths paths;
    for (const DocCategory &category : structure.categories) {
        for (const DocEntry &entry : category.entries) {
            if (!paths.insert(entry.title, entry.path)) {
                writeLog(log, LogLevel::Warning,
                         QStringLiteral("文档标题重复: ") + entry.title + QStringLiteral(" (")
                             + entry.path + u')');
            }
        }
    }
    return paths;
}

} // namespace kolmira::help
