// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet frame with its title block, nozzle table and scale field.
#include "steps.h"

#include "condition/drawing/drawingerror.h"

#include "common/numbertext.h"

#include <cmath>
#include <limits>

namespace kolmira::condition {

namespace {

const QString block_reference = QStringLiteral("AcDbBlockReference");

// Nominal diameters, the column diameter and the factor: the digits of the
// integer part.
QString integer_part(double value)
{
    if (!std::isfinite(value) || std::abs(value) >= 1e15)
        throw DrawingError(QStringLiteral("标题栏数值无效: ") + shortest_text(value));
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

// Explodes every reference to the block in model space, then deletes them.
void explode_and_delete(cad::Block &model_space, const QString &name)
{
    const auto references = [&] {
        QList<cad::BlockReference *> found;
        for (cad::Entity *entity : model_space.entities()) {
            if (entity->entityName() != block_reference)
                continue;
            auto *reference = entity->as<cad::BlockReference>();
            if (reference && reference->name() == name)
                found << reference;
        }
        return found;
    };
    for (cad::BlockReference *reference : references())
        reference->explode();
    for (cad::BlockReference *reference : references())
        reference->erase();
}

} // namespace

QList<TitleBlockField> title_block_fields(int SCfactor, const QStringList &N_RENKONG, double N1_DO,
                                          double N1_Th, double N1_DN, double N2_DO, double N2_Th,
                                          double N2_DN, double N3_DO, double N3_Th, double N3_DN,
                                          double N4_DO, double N4_Th, double N4_DN, double N5_DO,
                                          double N5_Th, double N5_DN, double D)
{
    // The manholes labelled from M1 on: one per listed tray, the top space's,
    // the bottom space's and the skirt's.
    const QString manholes = QString::number(N_RENKONG.size() + 3);
    const double DN[] = {N1_DN, N2_DN, N3_DN, N4_DN, N5_DN};
    const double DO[] = {N1_DO, N2_DO, N3_DO, N4_DO, N5_DO};
    const double Th[] = {N1_Th, N2_Th, N3_Th, N4_Th, N5_Th};
    const char16_t *const classFields[] = {u"第二十五个", u"第二十六个", u"第二十七个",
                                           u"第二十八个", u"第二十九个"};
    const char16_t *const pipeFields[] = {u"第十九个", u"第二十个", u"第二十一个", u"第二十二个",
                                          u"第二十三个"};
    const char16_t *const flangeFields[] = {u"第三十个", u"第三十一个", u"第三十二个",
                                            u"第三十三个", u"第三十四个"};

    QList<TitleBlockField> fields;
    fields.append({QStringLiteral("第三十五个"), QStringLiteral("M1-") + manholes});
    for (int i = 0; i < 5; ++i)
        fields.append({QString::fromUtf16(classFields[i]),
                       QStringLiteral("Class150 DN") + integer_part(DN[i])});
    for (int i = 0; i < 5; ++i)
        fields.append({QString::fromUtf16(pipeFields[i]), QStringLiteral("∅") + shortest_text(DO[i])
                                                              + QStringLiteral("×")
                                                              + shortest_text(Th[i])});
    for (int i = 0; i < 5; ++i)
        fields.append({QString::fromUtf16(flangeFields[i]),
                       QStringLiteral("法兰PL") + integer_part(DN[i]) + QStringLiteral("-150FF")});
    fields.append({QStringLiteral("第二十四个"), QStringLiteral("椭圆封头DN") + integer_part(D)});
    fields.append({QStringLiteral("第四个"), QStringLiteral("1:") + integer_part(SCfactor)});
    fields.append({QStringLiteral("第五个"), manholes});
    return fields;
}

void replace_text_in_cad(cad::Document &doc, const QString &find_text, const QString &replace_text)
{
    cad::Block &model_space = doc.modelSpace();
    for (cad::Entity *entity : model_space.entities()) {
        const QString kind = entity->entityName();
        if (kind != u"AcDbText" && kind != u"AcDbMText")
            continue;
        if (entity->textString().contains(find_text))
            entity->setTextString(replace_text);
    }
}

void set_tukuang_rep(int SCfactor, double H_Cylinder, double Ha, double H1, cad::Block &model_space,
                     cad::Document &doc, const QString &sheet_size, double H_TOTAL,
                     const QStringList &N_RENKONG, double N1_DO, double N1_Th, double N1_DN,
                     double N2_DO, double N2_Th, double N2_DN, double N3_DO, double N3_Th,
                     double N3_DN, double N4_DO, double N4_Th, double N4_DN, double N5_DO,
                     double N5_Th, double N5_DN, double D)
{
    cad::Point3 insertion;
    if (sheet_size == u"A1") {
        // Fixed in model millimetres; the frame's base point allows for it.
        insertion = {675.0, (-H_Cylinder - Ha + H1 + 150 + 300) / 2, 0.0};
    } else if (sheet_size == u"A2") {
        insertion = {-104.0 * SCfactor, (-H_Cylinder - Ha) - (290.0 * SCfactor - H_TOTAL / 2), 0.0};
    } else if (sheet_size == u"A3") {
        insertion = {-73.0 * SCfactor, (-H_Cylinder - Ha) - (190.0 * SCfactor - H_TOTAL / 2), 0.0};
    } else {
        throw DrawingError(QStringLiteral("不支持的图纸幅面“") + sheet_size + QStringLiteral("”"));
    }
    const QString frame = QStringLiteral("c") + sheet_size.right(1);
    model_space.insertBlock(insertion, frame, SCfactor, SCfactor, 1.0, 0.0);
    doc.regen(0);
    explode_and_delete(doc.modelSpace(), frame);

    const QList<TitleBlockField> fields = title_block_fields(SCfactor, N_RENKONG, N1_DO, N1_Th,
                                                             N1_DN, N2_DO, N2_Th, N2_DN, N3_DO,
                                                             N3_Th, N3_DN, N4_DO, N4_Th, N4_DN,
                                                             N5_DO, N5_Th, N5_DN, D);
    for (const TitleBlockField &field : fields)
        replace_text_in_cad(doc, field.placeholder, field.text);
    doc.regen(0);
    explode_and_delete(doc.modelSpace(), QStringLiteral("kmr"));
}

} // namespace kolmira::condition
