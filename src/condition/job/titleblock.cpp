// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet frame with its title block, nozzle table and scale field.
#include "steps.h"
#include "titlefields.h"

#include "condition/drawing/drawingerror.h"

#include "common/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kolmira::condition {

namespace {

const QString blockReference = QStringLiteral("AcDbBlockReference");

// Nominal diameters, the column diameter and the factor: the digits of the
// integer part.
QString integerPart(double value)
{
    // The check comes before the cast because converting NaN, an infinity or a value beyond the
    // range of qint64 is undefined in C++. The 1e15 limit lies far inside that range, and doubles
    // still hold whole numbers exactly there.
    if (!std::isfinite(value) || std::abs(value) >= 1e15)
        throw DrawingError(QStringLiteral("标题栏数值无效: ") + shortestText(value));
    // Cuts towards zero without rounding: 168.9 gives "168" and -0.5 gives "0".
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

// Explodes every reference to the block in model space, then deletes them.
void explodeAndDelete(cad::Block &model_space, const QString &name)
{
    // Gathers the matches into a list of its own, so that the loops below do not walk the entities
    // of model space while they explode or erase some of them.
    const auto references = [&] {
        QList<cad::BlockReference *> found;
        for (cad::Entity *entity : model_space.entities()) {
            if (entity->entityName() != blockReference)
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

// A size as a drawing states it: "60", "57.5", "168.3".
QString sizeText(double value)
{
    // Whole sizes lose their decimals. The rest, NaN, infinities and huge values included, go to
    // shortestText, so unlike integerPart this has no throw of its own.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return shortestText(value);
}

// What a table cell shows for an item the column does not have.
const QString absent = QStringLiteral("—");

} // namespace

int anchorBoltCount(double D)
{
    // A multiple of four, at most 600 mm apart on a circle about the skirt.
    constexpr double spacing = 600;
    // NaN, infinity, zero and negative diameters get the smallest count instead of an error.
    if (!std::isfinite(D) || D <= 0)
        return 4;
    const double perimeter = std::numbers::pi * (D + 200);
    // Counts groups of four: D = 2000 gives a perimeter of about 6912, 6912 / 2400 = 2.88 rounds
    // up to 3, hence 12 bolts about 576 mm apart.
    const double quarters = std::ceil(perimeter / (4 * spacing));
    // Clamping before the cast keeps the conversion to int in range and the result between 4 and
    // 4000.
    return 4 * static_cast<int>(std::clamp(quarters, 1.0, 1000.0));
}

QList<TitleBlockField> titleBlockFields(const TitleBlockParams &t)
{
    // The manholes labelled from M1 on: one per listed tray, the top space's,
    // the bottom space's and the skirt's.
    const QString manholes = QString::number(t.N_RENKONG.size() + 3);
    // The loops below index the placeholder arrays by the size of t.nozzles, so a differing count
    // must stop the build rather than read past an array.
    static_assert(std::tuple_size_v<decltype(t.nozzles)> == titlefield::nozzleCount);

    QList<TitleBlockField> fields;
    fields.append({titlefield::manholeNumbers, QStringLiteral("M1-") + manholes});
    for (std::size_t i = 0; i < t.nozzles.size(); ++i)
        fields.append({titlefield::nozzleSizes[i],
                       QStringLiteral("Class150 DN") + integerPart(t.nozzles[i].DN)});
    for (std::size_t i = 0; i < t.nozzles.size(); ++i)
        fields.append({titlefield::nozzlePipes[i], QStringLiteral("∅") + sizeText(t.nozzles[i].DO)
                                                       + QStringLiteral("×")
                                                       + sizeText(t.nozzles[i].Th)});
    for (std::size_t i = 0; i < t.nozzles.size(); ++i)
        fields.append(
            {titlefield::nozzleFlanges[i],
             QStringLiteral("法兰PL") + integerPart(t.nozzles[i].DN) + QStringLiteral("-150FF")});
    fields.append({titlefield::head, QStringLiteral("椭圆封头DN") + integerPart(t.D)});
    fields.append({titlefield::scale, QStringLiteral("1:") + integerPart(t.SCfactor)});
    fields.append({titlefield::manholeCount, manholes});
    QString bolt = t.anchor_bolt_spec;
    // Only the capital letter is changed: "M24X3" becomes "M24×3", while a small x stays.
    bolt.replace(QLatin1Char('X'), QStringLiteral("×"));
    fields.append({titlefield::anchorBoltSize, bolt.isEmpty() ? absent : bolt});
    fields.append({titlefield::anchorBoltCount, QString::number(anchorBoltCount(t.D))});
    // Without a davit both fields are still listed, with the dash, because a placeholder left out
    // of the list would stay visible on the sheet.
    fields.append({titlefield::davitSize, t.davit
                                              ? QStringLiteral("W=") + sizeText(t.davit->W)
                                                    + QStringLiteral(" S=") + sizeText(t.davit->S)
                                              : absent});
    fields.append({titlefield::davitCount, t.davit ? QStringLiteral("1") : absent});
    return fields;
}

// Overwrites the whole text of each match, so anything beside the placeholder is lost. An empty
// find_text would match every text. Only entities directly in model space are visited, so texts
// inside a block must be exploded out first.
void replace_text_in_cad(cad::Document &doc, const QString &find_text, const QString &replace_text)
{
    cad::Block &model_space = doc.modelSpace();
    for (cad::Entity *entity : model_space.entities()) {
        const QString kind = entity->entityName();
        if (kind != u"AcDbText" && kind != u"AcDbMText")
            continue;
        // Matching by substring is unambiguous because each placeholder runs from 第 to 个 with its
        // number between: "第五个" does not occur in "第三十五个".
        if (entity->textString().contains(find_text))
            entity->setTextString(replace_text);
    }
}

void set_tukuang_rep(cad::Block &model_space, cad::Document &doc, const TitleBlockParams &t)
{
    cad::Point3 insertion;
    if (t.sheet_size == u"A1") {
        // Fixed in model millimetres; the frame's base point allows for it.
        insertion = {675.0, (-t.H_Cylinder - t.Ha + t.H1 + 150 + 300) / 2, 0.0};
    } else if (t.sheet_size == u"A2") {
        // With SCfactor 10, H_Cylinder 5000, Ha 500 and H_TOTAL 7000, x is -1040 and y is -5500 -
        // (2900 - 3500) = -4900.
        insertion = {-104.0 * t.SCfactor,
                     (-t.H_Cylinder - t.Ha) - (290.0 * t.SCfactor - t.H_TOTAL / 2), 0.0};
    } else if (t.sheet_size == u"A3") {
        insertion = {-73.0 * t.SCfactor,
                     (-t.H_Cylinder - t.Ha) - (190.0 * t.SCfactor - t.H_TOTAL / 2), 0.0};
    } else {
        // Thrown before anything is inserted, so an unknown size leaves the drawing as it was.
        throw DrawingError(QStringLiteral("不支持的图纸幅面“") + t.sheet_size + QStringLiteral("”"));
    }
    const QString frame = titlefield::frameBlock(t.sheet_size.right(1).toInt());
    model_space.insertBlock(insertion, frame, t.SCfactor, t.SCfactor, 1.0, 0.0);
    doc.regen(0);
    // Must precede the replacements, which find the frame's texts only once they stand in model
    // space themselves.
    explodeAndDelete(doc.modelSpace(), frame);

    // A value integerPart rejects throws here, when the frame is already exploded into the
    // drawing.
    const QList<TitleBlockField> fields = titleBlockFields(t);
    for (const TitleBlockField &field : fields)
        replace_text_in_cad(doc, field.placeholder, field.text);
    doc.regen(0);
    explodeAndDelete(doc.modelSpace(), titlefield::makerMarkBlock);
}

} // namespace kolmira::condition
