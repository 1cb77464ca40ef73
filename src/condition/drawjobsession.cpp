#include "drawjobsession.h"

#include "draw_annotations.h"
#include "drawingerror.h"
#include "drawjob.h"

#include "common/log.h"

#include "cad/application.h"

#include <QDir>
#include <QFileInfo>

namespace kolmira::condition {

namespace {

const log::Logger &job_log()
{
    return log::logger(QStringLiteral("module"));
}

QString absolute_clean(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool same_file(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.absoluteFilePath() == fb.absoluteFilePath())
        return true;
    const QString ca = fa.canonicalFilePath();
    return !ca.isEmpty() && ca == fb.canonicalFilePath();
}

} // namespace

QString condition_template_path()
{
    return absolute_clean(QStringLiteral("zelbo//c - COPY.dxf"));
}

QStringList template_paths()
{
    return {condition_template_path(), absolute_clean(QStringLiteral("zelbo//c-tb.dxf")),
            absolute_clean(QStringLiteral("zelbo//fig.dxf"))};
}

bool is_template_path(const QString &path)
{
    const QString absolute = absolute_clean(path);
    for (const QString &templatePath : template_paths()) {
        if (same_file(absolute, templatePath))
            return true;
    }
    return false;
}

DrawOutcome draw_condition_diagram(const ConditionDiagramParams &p, const QString &templatePath,
                                   const QString &outputPath)
{
    DrawOutcome outcome;
    outcome.outputPath = outputPath.isEmpty() ? QString() : absolute_clean(outputPath);
    // Every document of this application is closed when it goes out of scope.
    cad::Application acad;
    try {
        if (outcome.outputPath.isEmpty())
            throw DrawingError(QStringLiteral("没有选择保存位置"));
        if (is_template_path(outcome.outputPath) || same_file(outcome.outputPath, absolute_clean(templatePath)))
            throw DrawingError(QStringLiteral("保存位置不能是绘图模板文件（") + outcome.outputPath
                               + QStringLiteral("），请另选保存位置"));

        acad.setVisible(true);
        cad::Document &doc = acad.documents().open(absolute_clean(templatePath));
        DrawingContext ctx{acad, doc, doc.modelSpace(), p, {}, 0, 7, 1, {}, 0, 50};

        set_heights_and_scale(ctx);
        draw_column_stack(ctx);
        draw_bottom_section(ctx);
        draw_overall_and_foundation(ctx);
        draw_davit_step(ctx);
        draw_callouts(ctx);
        cad_scaling(ctx.model_space, ctx.SCfactor, p.center);
        zoom_extents(acad, doc);
        doc.saveAs(outcome.outputPath);
        outcome.saved = true;
    } catch (...) {
        outcome.reason = current_error_text();
        job_log().error(QStringLiteral("工艺条件图：绘制过程出错: ") + outcome.reason);
        try {
            acad.quit();
        } catch (...) {
            // Closing without saving is all the clean-up there is.
        }
        return outcome;
    }
    // The file is written: what follows cannot make the drawing a failure.
    try {
        for (cad::Document *document : acad.documents().list())
            document->close(false);
        acad.quit();
    } catch (...) {
        job_log().error(QStringLiteral("工艺条件图：关闭cad时出错: ") + current_error_text());
    }
    return outcome;
}

} // namespace kolmira::condition
