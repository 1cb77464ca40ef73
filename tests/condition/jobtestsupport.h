// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the drawing-job tests: a typical column, the templates of
// the run folder in a scratch folder of the test, the independent DXF checker
// and a census of a saved drawing.
#pragma once

#include "condition/check/davitcatalogue.h"
#include "condition/check/tubesize.h"
#include "condition/job/conditionparams.h"

#include "cad/cad.h"
#include "cad/dxf.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kolmira::condition::test {

// The folder with the program's templates ("zelbo" inside it).
inline QString run_dir()
{
    const QByteArray env = qgetenv("KOLMIRA_RUN_DIR");
    return env.isEmpty() ? QStringLiteral(KOLMIRA_RUN_DIR) : QString::fromLocal8Bit(env);
}

inline QString run_template(const QString &name = QStringLiteral("c - COPY.dxf"))
{
    return run_dir() + QStringLiteral("/zelbo/") + name;
}

// A scratch working folder holding a copy of the templates, entered for the
// life of the object; the job finds "zelbo//c - COPY.dxf" in it.
class ScratchRunFolder
{
public:
    explicit ScratchRunFolder(bool withTemplates = true)
        : m_previous(QDir::currentPath())
    {
        QDir dir(m_dir.path());
        dir.mkpath(QStringLiteral("zelbo"));
        if (withTemplates) {
            for (const QString &name : {QStringLiteral("c - COPY.dxf"), QStringLiteral("c-tb.dxf"),
                                        QStringLiteral("fig.dxf")})
                QFile::copy(run_template(name), dir.filePath(QStringLiteral("zelbo/") + name));
        }
        QDir::setCurrent(m_dir.path());
    }
    ~ScratchRunFolder() { QDir::setCurrent(m_previous); }
    ScratchRunFolder(const ScratchRunFolder &) = delete;
    ScratchRunFolder &operator=(const ScratchRunFolder &) = delete;

    QString path(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(name);
    }
    QString templatePath() const { return path(QStringLiteral("zelbo/c - COPY.dxf")); }

    // Rewrites the copied condition template with every occurrence of one
    // text replaced (a record renamed, so that the job misses it).
    bool rewriteTemplate(const QByteArray &from, const QByteArray &to) const
    {
        QFile file(templatePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray data = file.readAll();
        file.close();
        if (!data.contains(from))
            return false;
        data.replace(from, to);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write(data) == data.size();
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

inline void set_nozzle(double &DO, double &Th, double &DN, double nominal)
{
    const auto size = tube_size_for(nominal);
    DN = nominal;
    DO = size ? size->outside : nominal;
    Th = size ? size->wall : 3;
}

// The column of the default form: D 1200, 20 trays, feed on tray 10,
// manholes on trays 3, 10 and 17, davit, walls and tray sketches shown.
inline ConditionDiagramParams typical_column()
{
    ConditionDiagramParams p;
    p.D = 1200;
    p.HT1 = 450;
    p.HT2 = 450;
    p.HD = 1000;
    p.HW = 1500;
    p.NP = 20;
    p.SR = 3;
    p.HF = 650;
    p.N_FEED = 10;
    p.HR = 650;
    p.R_RENKONG = 225;
    p.Ha = 2000;
    p.H1 = 325;
    p.h1 = 25;
    p.N_RENKONG = {QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("17")};
    set_nozzle(p.N1_DO, p.N1_Th, p.N1_DN, 50);
    set_nozzle(p.N2_DO, p.N2_Th, p.N2_DN, 80);
    set_nozzle(p.N3_DO, p.N3_Th, p.N3_DN, 65);
    set_nozzle(p.N4_DO, p.N4_Th, p.N4_DN, 200);
    set_nozzle(p.N5_DO, p.N5_Th, p.N5_DN, 150);
    p.checkBox_IF_noDZ_isChecked = false;
    const DavitChoice davit = choose_davit(1200);
    p.david_size = find_davit(davit.W, davit.S).value_or(DavitRecord{});
    p.sheet_size = QStringLiteral("A2");
    p.anchor_bolt_spec = QStringLiteral("M48X5");
    p.tbcc.filled = true;
    p.tbcc.yiliushu = QStringLiteral("单");
    p.tbcc.base_wd = true;
    p.tbcc.base_lw = false;
    p.tbcc.jyglx = QStringLiteral("弓形");
    p.tbcc.syplx = QStringLiteral("平形");
    p.tbcc.IF_jky = false;
    p.tbcc.Wd1 = 150;
    p.tbcc.Wd2 = 150;
    p.tbcc.lw1 = 795;
    p.tbcc.lw2 = 795;
    p.tbcc.hw1 = 50;
    p.tbcc.hw2 = 50;
    p.tbcc.h01 = 40;
    p.tbcc.h02 = 40;
    p.bhsj = WallThicknesses::of(10, 12, 12, 12);
    return p;
}

inline bool ezdxf_available()
{
    static const bool available = [] {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit
               && p.exitCode() == 0;
    }();
    return available;
}

// "" when ezdxf's audit of the file reports no errors and applies no fixes,
// else what it printed.
inline QString audit_problems(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-m"), QStringLiteral("ezdxf"), QStringLiteral("audit"), file});
    if (!p.waitForFinished(300000))
        return QStringLiteral("audit did not finish");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QStringList bad;
    int clean = 0;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.trimmed() == QLatin1String("No errors found."))
            ++clean;
        else if (!line.startsWith(QLatin1String("auditing file")))
            bad << line;
    }
    if (clean != 1)
        bad << QStringLiteral("no clean report in:\n") + out;
    return bad.join(QLatin1Char('\n'));
}

// What a saved drawing holds, read back by the engine.
struct DrawingCensus
{
    std::unique_ptr<cad::Document> doc;
    QMap<QString, int> byKind;  // entity name -> count
    QMap<QString, int> byLayer; // layer -> count
    QStringList texts;          // texts and multi-line texts
    QStringList calloutTexts;   // multileader texts
    QStringList dimensionTexts; // the values the dimensions show
    int circles = 0;

    int count(const QString &kind) const { return byKind.value(kind); }
};

inline DrawingCensus census(const QString &path)
{
    DrawingCensus c;
    c.doc = cad::dxf::load(path);
    for (cad::Entity *e : c.doc->modelSpace().entities()) {
        ++c.byKind[e->entityName()];
        ++c.byLayer[e->layer()];
        if (auto *t = e->as<cad::TextEntity>())
            c.texts << t->textString();
        else if (auto *m = e->as<cad::MLeader>())
            c.calloutTexts << m->textString();
        else if (auto *d = e->as<cad::Dimension>())
            c.dimensionTexts << d->measurementText();
        else if (e->as<cad::Circle>())
            ++c.circles;
    }
    return c;
}

} // namespace kolmira::condition::test
