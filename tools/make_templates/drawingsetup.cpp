// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawingsetup.h"

namespace kolmira::templates {

cad::TextStyle &cjkStyle(cad::Document &document)
{
    return document.textStyles().item(cad::Document::cjkTextStyleName());
}

void setSheetLinetypes(cad::Document &document)
{
    cad::Linetype &center = document.linetypes().item(QStringLiteral("CENTER"));
    center.setDescription(QStringLiteral("Center ____ _ ____ _"));
    center.setPattern({16.0, -3.0, 2.0, -3.0});
    cad::Linetype &dashed = document.linetypes().item(QStringLiteral("DASHED"));
    dashed.setDescription(QStringLiteral("Dashed __ __ __ __"));
    dashed.setPattern({6.0, -1.5});
}

cad::Layer &addLayer(cad::Document &document, const QString &name, int color,
                     const QString &linetype, int lineweight)
{
    cad::Layer &layer = document.layers().add(name, &document.linetypes().item(linetype));
    layer.setColor(color);
    layer.setLineweight(lineweight);
    return layer;
}

void addScaleDimStyles(cad::Document &document, const QString &prefix, const QList<int> &factors,
                       double textHeight)
{
    cad::TextStyle &text = cjkStyle(document);
    for (int factor : factors) {
        cad::DimStyle &style = document.dimStyles().add(prefix + QString::number(factor), &text);
        style.setLinearFactor(factor);
        style.setOverallScale(1.0);
        style.setTextHeight(textHeight);
        style.setArrowSize(2.5);
        style.setExtensionOffset(1.0);
        style.setExtensionBeyond(2.0);
        style.setTextGap(1.0);
        // Whole millimetres as a rule; a tenth where the geometry has one.
        style.setDecimals(1);
        style.setSuppressTrailingZeros(true);
        style.setTextAbove(true);
        style.setDecimalSeparator(QLatin1Char('.'));
    }
}

} // namespace kolmira::templates
