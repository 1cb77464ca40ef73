// SPDX-License-Identifier: GPL-3.0-or-later
// The independent reader of the drawings: Debian's python3-ezdxf, run by
// Debian's own interpreter (not whatever python3 comes first on PATH).
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kolmira::test {

// Whether ezdxf can be imported; asked once per process.
bool ezdxfAvailable();

// Runs a Python script with the arguments; answers its standard output, or
// a null string when it failed (its standard error in *error).
QString runPython(const QString &script, const QStringList &args = {}, QString *error = nullptr);

// "" when ezdxf's audit reports no errors and applies no fixes for every file
// (exactly "auditing file: ..." and "No errors found." for each), else what
// it printed.
QString auditProblems(const QStringList &files);
inline QString auditProblems(const QString &file)
{
    return auditProblems(QStringList{file});
}

// The condition diagram's texts as ezdxf measures them (ezdxf.bbox.extents,
// with ezdxf's own font metrics): "" when no two text boxes outside the frame
// (texts, multi-line texts, call-out and dimension texts) share more than
// maxShare of the smaller box's area and no tag, tray number or call-out box
// crosses the line of a circle of the outline layer; else one line per
// finding.
QString ezdxfLegibilityProblems(const QString &file, double maxShare = 0.1);

// The lines of the drawing (outlines, centre and dashed lines, call-out
// leaders, other dimensions' lines, leaders of texts) that run through a
// dimension's text or a tray number (a multi-line text of digits), by
// ezdxf's text boxes shrunk by the share shrink about their middle: "" when
// none does, else one line per finding. The frame's layer is left out.
QString ezdxfLinesThroughFigures(const QString &file, double shrink = 0.05);

// The one-pass checker of sheets, tests/support/sheetcheck.py: each sheet's
// file read once, every text box measured once, the rules asked for run on
// them (sheetrule in legibility.h names and defines them; "overlap" is the
// older share-of-area rule of ezdxfLegibilityProblems).
struct SheetCheck
{
    QString file;
    QJsonObject parameters; // as sheetcheck.py reads them (inner, tables, trays, parts, ...)
    QStringList rules;      // empty: every rule but "overlap"
};

struct SheetAnswer
{
    QString file;
    QString error; // the sheet could not be checked: why
    QMap<QString, QStringList> findings;
    QJsonObject measures; // asked with "measures": what the checker counts
    bool clean() const
    {
        if (!error.isEmpty())
            return false;
        for (const QStringList &f : findings)
            if (!f.isEmpty())
                return false;
        return true;
    }
};

// Every sheet checked, in parallel (a pool of reader processes the size of
// the machine's cores, KOLMIRA_EZDXF_PROCESSES to choose another), in one
// request to the reader; the answers in the order of sheets.
QList<SheetAnswer> ezdxfCheckSheets(const QList<SheetCheck> &sheets);
SheetAnswer ezdxfCheckSheet(const SheetCheck &sheet);

// Python lines that make the checker's module importable as sheetcheck, for
// scripts that use its clips (runs_through, meets) and boxes.
QString sheetCheckImport();

} // namespace kolmira::test
