// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawjobsession.h"

#include "conditionscale.h"
#include "draw_annotations.h"
#include "drawingerror.h"
#include "drawjob.h"

#include "common/log.h"

#include "cad/application.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace kolmira::condition {

namespace {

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

namespace {

// The extents of the frame and of everything else, after the reduction.
bool drawing_inside_frame(cad::Block &model_space, const QList<cad::Entity *> &frameParts)
{
    const QSet<const cad::Entity *> frameSet(frameParts.begin(), frameParts.end());
    cad::Extents frame;
    cad::Extents drawing;
    for (cad::Entity *entity : model_space.entities())
        (frameSet.contains(entity) ? frame : drawing).add(entity->extents());
    if (frame.isEmpty() || drawing.isEmpty())
        return true;
    // Half a millimetre on the sheet for the rounding of text metrics.
    constexpr double slack = 0.5;
    return drawing.min().x >= frame.min().x - slack && drawing.max().x <= frame.max().x + slack
           && drawing.min().y >= frame.min().y - slack && drawing.max().y <= frame.max().y + slack;
}

// One attempt at one scale: true when saved, false when the drawing does not
// fit the frame at that scale (nothing saved then). Errors throw.
bool draw_at_scale(cad::Application &acad, const ConditionDiagramParams &p,
                   const QString &templatePath, const QString &outputPath, int smallestFactor,
                   int &SCfactor)
{
    cad::Document &doc = acad.documents().open(templatePath);
    DrawingContext ctx{acad, doc, doc.modelSpace(), p, {}, 0, smallestFactor, 7, 1, {}, 0, 50};

    set_heights_and_scale(ctx);
    SCfactor = ctx.SCfactor;
    const QList<cad::Entity *> frame = draw_title_block(ctx);
    draw_column_stack(ctx);
    draw_bottom_section(ctx);
    draw_overall_and_foundation(ctx);
    draw_davit_step(ctx);
    draw_callouts(ctx);
    cad_scaling(ctx.model_space, ctx.SCfactor, p.center);
    if (!drawing_inside_frame(ctx.model_space, frame)) {
        doc.close(false);
        return false;
    }
    zoom_extents(acad, doc);
    doc.saveAs(outputPath);
    return true;
}

} // namespace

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
        if (is_template_path(outcome.outputPath)
            || same_file(outcome.outputPath, absolute_clean(templatePath)))
            throw DrawingError(QStringLiteral("保存位置不能是绘图模板文件（") + outcome.outputPath
                               + QStringLiteral("），请另选保存位置"));
        acad.setVisible(true);

        // The scale follows from the column's height; the call-outs above a
        // deep head or the outlet below a wide column can still reach past
        // the frame, and then the next smaller scale is taken.
        const QList<int> &factors = condition_scale_factors();
        int smallest = 0;
        int SCfactor = 0;
        while (!draw_at_scale(acad, p, absolute_clean(templatePath), outcome.outputPath, smallest,
                              SCfactor)) {
            const auto next = std::upper_bound(factors.begin(), factors.end(), SCfactor);
            if (next == factors.end())
                throw DrawingError(
                    QStringLiteral("按最小比例1:") + QString::number(SCfactor)
                    + QStringLiteral("图面仍超出") + p.sheet_size + QStringLiteral("图纸的图框")
                    + (p.sheet_size == u"A1" ? QStringLiteral("，可选的图纸都放不下")
                                             : QStringLiteral("，请改用更大的图纸")));
            smallest = *next;
        }
        outcome.saved = true;
    } catch (...) {
        outcome.reason = current_error_text();
        log::moduleLogger().error(QStringLiteral("工艺条件图：绘制过程出错: ") + outcome.reason);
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
        log::moduleLogger().error(QStringLiteral("工艺条件图：关闭cad时出错: ")
                                  + current_error_text());
    }
    return outcome;
}

} // namespace kolmira::condition
