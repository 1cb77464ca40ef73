// SPDX-License-Identifier: GPL-3.0-or-later
#include "document.h"

#include "caderror.h"
#include "dxf.h"
#include "render.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kolmira::cad {

// Keeps a drawing's state (its tables and their active entries, model space, view, path and closed
// flag) and plots it to PDF. The constructor fills the tables in order of dependence, since layers
// point to a linetype and the dimension and leader styles to a text style. Reading and writing go
// through dxf::load and dxf::save, plotting through writePdf. Closing sets a flag, after which
// editing the model space, zooming, commands, saving and plotting throw. Arguments that fail a
// check throw before a member changes, so the old value stays.
void Layout::setPlotRotation(int quarterTurns)
{
    if (quarterTurns < 0 || quarterTurns > 3)
        throw CadError(QStringLiteral("打印旋转无效: %1").arg(quarterTurns));
    m_rotation = quarterTurns;
}

void Layout::setPlotType(int type)
{
    if (type < 0 || type > 5)
        throw CadError(QStringLiteral("打印范围类型无效: %1").arg(type));
    m_plotType = type;
}

void Plot::plotToFile(const QString &path)
{
    if (m_document->isClosed())
        throw CadError(QStringLiteral("图形已关闭，不能打印: %1").arg(path));
    if (path.trimmed().isEmpty())
        throw CadError(QStringLiteral("PDF 路径为空"));
    // Made absolute and cleaned first, so that "out/../a.dxf" and "a.dxf" compare equal. Case is
    // ignored because a file system may treat both spellings as one file, and the PDF would then
    // replace the drawing.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (absolute.compare(m_document->fullName(), Qt::CaseInsensitive) == 0)
        throw CadError(QStringLiteral("PDF 路径与图形文件相同，拒绝覆盖: %1").arg(absolute));
    writePdf(*m_document, absolute, m_document->activeLayout().plotWithLineweights());
}

QString Document::cjkTextStyleName()
{
    return QStringLiteral("unicode");
}

Document::Document()
{
    m_linetypes.add(QStringLiteral("ByBlock"));
    m_linetypes.add(QStringLiteral("ByLayer"));
    // This reference is used again below, after more linetypes are added, so the table has to keep
    // its records in place as it grows. The active pointers set here rely on the same in their
    // tables.
    Linetype &continuous = m_linetypes.add(QStringLiteral("Continuous"));
    continuous.setDescription(QStringLiteral("Solid line"));
    Linetype &dashed = m_linetypes.add(QStringLiteral("DASHED"));
    dashed.setDescription(QStringLiteral("Dashed __ __ __ __"));
    // Positive lengths are dashes and negative ones gaps, so one repeat is 12.7 + 6.35 = 19.05
    // long.
    dashed.setPattern({12.7, -6.35});
    Linetype &center = m_linetypes.add(QStringLiteral("CENTER"));
    center.setDescription(QStringLiteral("Center ____ _ ____ _"));
    center.setPattern({31.75, -6.35, 6.35, -6.35});

    m_activeLayer = &m_layers.add(QStringLiteral("0"), &continuous);
    Layer &defpoints = m_layers.add(QStringLiteral("Defpoints"), &continuous);
    // By CAD convention this layer holds the definition points of dimensions, which are not meant
    // to appear on paper.
    defpoints.setPlottable(false);

    TextStyle &standard = m_textStyles.add(QStringLiteral("Standard"));
    standard.setFontFile(QStringLiteral("txt"));
    // Named after a CJK font other viewers know by the style name; the font
    // file is the Chinese TrueType font every Windows CAD installation has.
    TextStyle &cjk = m_textStyles.add(cjkTextStyleName());
    cjk.setFontFile(QStringLiteral("simsun.ttc"));
    cjk.setFontFamily(QStringLiteral("SimSun"));
    m_activeTextStyle = &cjk;

    m_activeDimStyle = &m_dimStyles.add(QStringLiteral("Standard"), &cjk);
    m_activeMLeaderStyle = &m_mleaderStyles.add(QStringLiteral("Standard"), &cjk);

    m_modelSpace = std::make_unique<Block>(QStringLiteral("*Model_Space"), this);
    m_modelSpace->m_modelSpace = true;
}

Document::~Document() = default;

std::unique_ptr<Document> Document::open(const QString &path)
{
    return dxf::load(path);
}

QString Document::name() const
{
    return QFileInfo(m_path).fileName();
}

void Document::checkOpen() const
{
    if (m_closed)
        throw CadError(QStringLiteral("图形已关闭: %1").arg(name()));
}

Block &Document::modelSpace()
{
    checkOpen();
    return *m_modelSpace;
}

// Reading stays possible after close: this overload does not ask checkOpen, and extents goes to
// the block directly.
const Block &Document::modelSpace() const
{
    return *m_modelSpace;
}

void Document::setActiveLayer(Layer &layer)
{
    // Compares the record, not just the name: each new document has a layer "0", so a layer of
    // another drawing can match by name. Keeping its pointer would leave this drawing tied to the
    // other one's lifetime.
    if (m_layers.find(layer.name()) != &layer)
        throw CadError(QStringLiteral("图层不属于本图形: %1").arg(layer.name()));
    m_activeLayer = &layer;
}

void Document::setActiveLayer(const QString &name)
{
    m_activeLayer = &m_layers.item(name);
}

void Document::setActiveDimStyle(DimStyle &style)
{
    // The same identity test as for layers; "Standard" exists in each new document.
    if (m_dimStyles.find(style.name()) != &style)
        throw CadError(QStringLiteral("标注样式不属于本图形: %1").arg(style.name()));
    m_activeDimStyle = &style;
}

void Document::setActiveTextStyle(TextStyle &style)
{
    if (m_textStyles.find(style.name()) != &style)
        throw CadError(QStringLiteral("文字样式不属于本图形: %1").arg(style.name()));
    m_activeTextStyle = &style;
}

void Document::setActiveMLeaderStyle(MLeaderStyle &style)
{
    if (m_mleaderStyles.find(style.name()) != &style)
        throw CadError(QStringLiteral("多重引线样式不属于本图形: %1").arg(style.name()));
    m_activeMLeaderStyle = &style;
}

Linetype *Document::linetypeOrNull(const QString &name) const
{
    return m_linetypes.find(name);
}

Extents Document::extents() const
{
    return m_modelSpace->extents();
}

void Document::setView(const View &view)
{
    // The finite tests catch NaN and infinity. The aspect must be positive because zoomExtents
    // divides a width by it.
    if (!view.center.isFinite() || !std::isfinite(view.height) || !(view.height > 0.0)
        || !std::isfinite(view.aspect) || !(view.aspect > 0.0))
        throw CadError(QStringLiteral("视图参数无效"));
    m_view = view;
}

void Document::zoomExtents()
{
    checkOpen();
    const Extents ext = extents();
    // Starts from the current view so that its aspect is kept; only the centre and height change.
    View v = m_view;
    if (ext.isEmpty()) {
        v.center = {};
        v.height = 297.0;
    } else {
        v.center = ext.center();
        v.center.z = 0.0;
        // The view must hold the width too: extents 400 by 100 at aspect 2 need max(100, 400 / 2)
        // = 200, and the 5 % margin makes 210. A single point has height 0 and gets 1.
        const double h = std::max(ext.height(), ext.width() / std::max(v.aspect, 1e-6));
        v.height = h > 0.0 ? h * 1.05 : 1.0;
    }
    m_view = v;
}

void Document::sendCommand(const QString &command)
{
    checkOpen();
    // Command-line text: words separated by blanks or line ends, with the
    // optional "_" (English name) and "'" (transparent) prefixes.
    QStringList words;
    static const QRegularExpression separators(QStringLiteral("[\\s;]+"));
    // Empty parts are skipped, or the line end closing a command would count as a third word.
    // "'_zoom;e\n" becomes ZOOM and E.
    for (QString w : command.split(separators, Qt::SkipEmptyParts)) {
        while (w.startsWith(QLatin1Char('_')) || w.startsWith(QLatin1Char('\'')))
            w.remove(0, 1);
        words.append(w.toUpper());
    }
    const bool zoom = words.size() == 2
                      && (words[0] == QLatin1String("ZOOM") || words[0] == QLatin1String("Z"))
                      && (words[1] == QLatin1String("E") || words[1] == QLatin1String("EXTENTS"));
    if (!zoom) {
        QString shown = command;
        // Line ends are written out so that the message stays on one line and shows what was sent.
        shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        shown.replace(QLatin1Char('\r'), QLatin1String("\\r"));
        throw CadError(QStringLiteral("不支持的命令: \"%1\"（只支持 ZOOM E）").arg(shown));
    }
    zoomExtents();
}

void Document::setFullName(const QString &absolutePath, bool ownedByUser)
{
    m_path = absolutePath;
    // Tells a file of the drawing's own from a template it was started from: save and close write
    // to m_path only when this is set.
    m_pathIsOwn = ownedByUser;
}

void Document::saveAs(const QString &path)
{
    checkOpen();
    if (path.trimmed().isEmpty())
        throw CadError(QStringLiteral("保存路径为空"));
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The path changes only after the write succeeds. If dxf::save throws, the drawing keeps its
    // old path and ownership, and a later save does not go to the failed place.
    dxf::save(*this, absolute);
    setFullName(absolute, true);
}

void Document::save()
{
    checkOpen();
    if (!m_pathIsOwn || m_path.isEmpty())
        throw CadError(QStringLiteral("图形还没有另存为自己的文件，不写回模板: %1").arg(name()));
    dxf::save(*this, m_path);
}

void Document::close(bool saveChanges)
{
    if (m_closed)
        return;
    // A drawing without a file of its own is closed here without writing, where save would throw.
    if (saveChanges && m_pathIsOwn && !m_path.isEmpty())
        dxf::save(*this, m_path);
    // Set last: if the write throws, the drawing is still open and can be saved elsewhere.
    m_closed = true;
}

void Document::setExtendedData(const Entity &entity, ExtendedData data)
{
    // Keyed by the entity's address, so the data belongs to that one object and not to a copy of
    // it. Empty data removes the entry instead of storing a blank one.
    if (data.isEmpty())
        m_extendedData.remove(&entity);
    else
        m_extendedData.insert(&entity, std::move(data));
}

void Document::keepErased(std::unique_ptr<Entity> entity)
{
    // The document takes ownership, so pointers to an erased entity stay valid and its address is
    // not reused while m_extendedData may still have an entry under it.
    m_erased.push_back(std::move(entity));
}

} // namespace kolmira::cad
