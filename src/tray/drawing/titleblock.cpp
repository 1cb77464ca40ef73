// SPDX-License-Identifier: GPL-3.0-or-later
#include "titleblock.h"

#include "drawingerror.h"
#include "framefields.h"

#include "tray/check/trayscale.h"

#include <QList>

namespace kolmira::tray {

namespace {

// Puts the sheet's frame into the reduced drawing and fills its fields. The sheet name picks a
// block, which is inserted, exploded into loose entities and erased as a reference; only then can
// its placeholders be found as plain texts. The replacement walks the whole model space, not just
// the frame, so other texts holding a placeholder are overwritten too.
QList<cad::BlockReference *> referencesTo(cad::Block &model_space, const QString &name)
{
    QList<cad::BlockReference *> found;
    for (cad::Entity *entity : model_space.entities()) {
        if (entity->entityName() != u"AcDbBlockReference")
            continue;
        auto *reference = entity->as<cad::BlockReference>();
        if (reference && reference->name() == name)
            found << reference;
    }
    return found;
}

} // namespace

std::optional<QString> frameBlockName(const QString &sheetsize)
{
    if (!sheetReferenceLength(sheetsize))
        return std::nullopt;
    // The last character is the sheet's digit: "A3" gives 3 and so "TBC3". The check above has
    // already turned unknown names away.
    return trayFrameBlock(sheetsize.right(1).toInt());
}

cad::Point3 frameInsertionPoint(int SCfactor)
{
    // At 1:10 this is x = -10. SCfactor must not be 0 here; tb_set_tukuang_rep checks it before
    // calling.
    return {-100.0 / SCfactor, 0.0, 0.0};
}

int tb_replace_text_in_cad(cad::Document &doc, const QString &find_text, const QString &replace_text)
{
    int replaced = 0;
    for (cad::Entity *entity : doc.modelSpace().entities()) {
        const QString kind = entity->entityName();
        if (kind != u"AcDbText" && kind != u"AcDbMText")
            continue;
        if (entity->textString().contains(find_text)) {
            entity->setTextString(replace_text);
            ++replaced;
        }
    }
    return replaced;
}

void tb_set_tukuang_rep(cad::Document &doc, cad::Block &model_space, const QString &sheetsize,
                        int SCfactor)
{
    const std::optional<QString> tukuang = frameBlockName(sheetsize);
    if (!tukuang)
        throw DrawingError(QStringLiteral("不支持的图纸幅面“") + sheetsize + QStringLiteral("”"));
    if (SCfactor < 1)
        throw DrawingError(QStringLiteral("绘图比例无效: 1:") + QString::number(SCfactor));
    model_space.insertBlock(frameInsertionPoint(SCfactor), *tukuang, 1.0, 1.0, 1.0, 0.0);
    doc.regen(1);

    // Every reference of that name is exploded first and deleted after.
    cad::Block &ms = doc.modelSpace();
    // Collected into a list first, because exploding adds entities to the model space that the
    // search walks.
    const QList<cad::BlockReference *> frames = referencesTo(ms, *tukuang);
    if (frames.isEmpty())
        throw DrawingError(QStringLiteral("图框") + *tukuang
                           + QStringLiteral("插入后在模型空间中找不到，比例栏无法填写"));
    for (cad::BlockReference *frame : frames)
        frame->explode();
    // Looked up afresh after the explosion, so that the references erased are those model space
    // holds now.
    for (cad::BlockReference *frame : referencesTo(ms, *tukuang))
        frame->erase();

    // A frame whose fields do not surface as texts would leave the drawing
    // without its scale: that is no finished drawing.
    const struct
    {
        QString placeholder;
        QString text;
    } result_dict[] = {{scaleField, QStringLiteral("1:") + QString::number(SCfactor)},
                       {drawingNumberField, QStringLiteral("26")}};
    for (const auto &field : result_dict) {
        // A count of 0 ends the drawing by exception, which in drawTrayLayout skips the save.
        if (tb_replace_text_in_cad(doc, field.placeholder, field.text) == 0)
            throw DrawingError(QStringLiteral("图框") + *tukuang + QStringLiteral("中没有“")
                               + field.placeholder + QStringLiteral("”栏，标题栏无法填写"));
    }
    doc.regen(1);
}

} // namespace kolmira::tray
