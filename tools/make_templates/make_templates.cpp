// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the drawing templates of the three drawing jobs into a folder:
//
//   kolmira_make_templates <folder> [--preview <picture folder>]
//
// The build runs it to fill the run folder's "zelbo"; --preview also reads
// the written files back and draws every frame as PNG files.

#include "preview.h"
#include "templates.h"

#include "cad/cad.h"
#include "cad/dxf.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

void printError(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

} // namespace

int main(int argc, char **argv)
{
    bool preview = false;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--preview") == 0)
            preview = true;
    if (preview && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The pictures need fonts, hence a GUI application; the files do not.
    std::unique_ptr<QCoreApplication> app;
    if (preview)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    QStringList args = QCoreApplication::arguments().mid(1);
    QString previewDir;
    const qsizetype at = args.indexOf(QStringLiteral("--preview"));
    if (at >= 0) {
        previewDir = args.value(at + 1);
        args.remove(at, qMin<qsizetype>(2, args.size() - at));
    }
    if (args.size() != 1 || (preview && previewDir.isEmpty())) {
        printError(
            QStringLiteral("用法: kolmira_make_templates <模板文件夹> [--preview <预览图文件夹>]"));
        return 2;
    }
    const QDir dir(args.front());
    if (!QDir().mkpath(dir.absolutePath())) {
        printError(QStringLiteral("无法创建文件夹: %1").arg(dir.absolutePath()));
        return 1;
    }

    using namespace kolmira;
    try {
        cad::dxf::save(*templates::buildConditionTemplate(),
                       dir.filePath(templates::conditionTemplateFileName()));
        cad::dxf::save(*templates::buildTrayTemplate(),
                       dir.filePath(templates::trayTemplateFileName()));
        cad::dxf::save(*templates::buildFigureTemplate(),
                       dir.filePath(templates::figureTemplateFileName()));
        if (preview)
            templates::writePreviews(dir.absolutePath(), previewDir);
    } catch (const cad::CadError &e) {
        printError(e.message());
        return 1;
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}
