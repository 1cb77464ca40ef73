// SPDX-License-Identifier: GPL-3.0-or-later
#include "scratchfolder.h"

#include "filebytes.h"

#include "common/log.h"

#include <QDir>
#include <QFile>

namespace kolmira::test {

QString runDir()
{
    // An empty variable counts as unset, so the compiled-in folder is used.
    const QByteArray env = qgetenv("KOLMIRA_RUN_DIR");
    return env.isEmpty() ? QStringLiteral(KOLMIRA_RUN_DIR) : QString::fromLocal8Bit(env);
}

QString runTemplate(const QString &name)
{
    return runDir() + QStringLiteral("/zelbo/") + name;
}

ScratchFolder::ScratchFolder()
    : m_previous(QDir::currentPath())
{
    // The previous path is already stored by the initializer list; a temporary folder that could
    // not be made is not entered.
    m_entered = m_dir.isValid() && QDir::setCurrent(m_dir.path());
}

ScratchFolder::~ScratchFolder()
{
    // Runs before m_dir is destroyed, so the process has left the folder when QTemporaryDir
    // removes it.
    QDir::setCurrent(m_previous);
}

QString ScratchFolder::path(const QString &name) const
{
    return name.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(name);
}

StartFolder::StartFolder()
{
    // The base constructor has already entered the new folder here.
    log::setConsoleEnabled(false);
    log::resetForTests();
}

ScratchRunFolder::ScratchRunFolder(bool withTemplates)
{
    QDir dir(path());
    // Made even without templates, so a test can put its own files there.
    dir.mkpath(QStringLiteral("zelbo"));
    if (!withTemplates)
        return;
    for (const QString &name :
         {QStringLiteral("c - COPY.dxf"), QStringLiteral("c-tb.dxf"), QStringLiteral("fig.dxf")})
        QFile::copy(runTemplate(name), dir.filePath(QStringLiteral("zelbo/") + name));
}

QString ScratchRunFolder::templatePath() const
{
    // Names a file even when the templates were not copied.
    return path(QStringLiteral("zelbo/c - COPY.dxf"));
}

bool ScratchRunFolder::rewriteTemplate(const QByteArray &from, const QByteArray &to) const
{
    return rewriteFile(templatePath(), from, to);
}

} // namespace kolmira::test
