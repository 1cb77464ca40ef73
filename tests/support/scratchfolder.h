// SPDX-License-Identifier: GPL-3.0-or-later
// Working folders of the tests. Every resource of the program is relative to
// the working directory, so a test that starts the program or one of its
// pages works in a fresh folder of its own and leaves the run folder alone.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kolmira::test {

// The build's run folder: the program's data, fonts and drawing templates
// (KOLMIRA_RUN_DIR of the test's environment, else the one it was built for).
QString runDir();

// A drawing template of the run folder, "c - COPY.dxf" by default.
QString runTemplate(const QString &name = QStringLiteral("c - COPY.dxf"));

// A fresh empty folder, the working directory for the life of the object;
// the previous working directory comes back when it goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    // Whether the folder was made and entered.
    bool isValid() const { return m_entered; }
    // The folder, or a file in it.
    QString path(const QString &name = QString()) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_entered = false;
};

// A scratch folder for starting the program: the console sink quiet and the
// log not set up yet, so that the program logs into "Log" of this folder.
class StartFolder : public ScratchFolder
{
public:
    StartFolder();
};

// A scratch folder with a copy of the run folder's drawing templates in its
// "zelbo", where the drawing jobs look for them.
class ScratchRunFolder : public ScratchFolder
{
public:
    explicit ScratchRunFolder(bool withTemplates = true);

    // The copy of the condition diagram's template.
    QString templatePath() const;

    // Rewrites that copy with every occurrence of one text replaced (a record
    // renamed, so that the job misses it); false when the text is not there.
    bool rewriteTemplate(const QByteArray &from, const QByteArray &to) const;
};

} // namespace kolmira::test
