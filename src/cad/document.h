// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing: its tables, block definitions, model space, saved view and plot
// settings. A document lives in one thread at a time; documents of different
// threads share nothing.
#pragma once

#include "block.h"
#include "extendeddata.h"
#include "tables.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kolmira::cad {

// The saved view (VPORT *Active): what a viewer shows on opening.
struct View
{
    Point3 center;
    double height = 297.0;
    double aspect = 1.414;
};

// The plot settings of the active layout, as the PDF export sets them.
class Layout
{
public:
    QString name() const { return QStringLiteral("Model"); }
    const QString &configName() const { return m_configName; }
    void setConfigName(const QString &name) { m_configName = name; }
    const QString &styleSheet() const { return m_styleSheet; }
    void setStyleSheet(const QString &name) { m_styleSheet = name; }
    bool plotWithLineweights() const { return m_lineweights; }
    void setPlotWithLineweights(bool on) { m_lineweights = on; }
    int plotRotation() const { return m_rotation; } // 0..3 quarter turns
    void setPlotRotation(int quarterTurns);
    // 1 extents, 2 limits (both plot the model-space extents here).
    int plotType() const { return m_plotType; }
    void setPlotType(int type);
    bool centerPlot() const { return m_center; }
    void setCenterPlot(bool on) { m_center = on; }

private:
    QString m_configName = QStringLiteral("DWG To PDF.pc3");
    QString m_styleSheet = QStringLiteral("monochrome.ctb");
    int m_rotation = 0;
    int m_plotType = 1;
    bool m_lineweights = true;
    bool m_center = true;
};

class Document;

class Plot
{
public:
    explicit Plot(Document *document)
        : m_document(document)
    {}
    // Renders model space to a PDF file, written through QSaveFile (a
    // failure leaves an existing file intact). CadError names the file when
    // it could not be written. Needs a QGuiApplication for the fonts.
    void plotToFile(const QString &path);

private:
    Document *m_document;
};

class Document
{
public:
    // A new drawing with the standard records: linetypes ByBlock, ByLayer,
    // Continuous, DASHED, CENTER; layers "0" and "Defpoints"; text styles
    // "Standard" and the CJK style; dimension style "Standard"; multileader
    // style "Standard".
    Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    ~Document();

    // Reads a DXF file. CadError names the file when it is missing,
    // unreadable or not a drawing this engine reads.
    static std::unique_ptr<Document> open(const QString &path);

    // The file's base name, and its absolute path (empty for a new drawing).
    QString name() const;
    const QString &fullName() const { return m_path; }
    bool isClosed() const { return m_closed; }

    Block &modelSpace();
    const Block &modelSpace() const;
    Blocks &blocks() { return m_blocks; }
    const Blocks &blocks() const { return m_blocks; }
    Linetypes &linetypes() { return m_linetypes; }
    const Linetypes &linetypes() const { return m_linetypes; }
    Layers &layers() { return m_layers; }
    const Layers &layers() const { return m_layers; }
    // Text and dimension styles size what uses them: handing them out for
    // change counts as a change of the drawing (see revision()).
    TextStyles &textStyles()
    {
        touch();
        return m_textStyles;
    }
    const TextStyles &textStyles() const { return m_textStyles; }
    DimStyles &dimStyles()
    {
        touch();
        return m_dimStyles;
    }
    const DimStyles &dimStyles() const { return m_dimStyles; }
    MLeaderStyles &mleaderStyles() { return m_mleaderStyles; }
    const MLeaderStyles &mleaderStyles() const { return m_mleaderStyles; }

    // The layer new entities go on.
    Layer &activeLayer() const { return *m_activeLayer; }
    void setActiveLayer(Layer &layer);
    void setActiveLayer(const QString &name); // CadError when missing
    DimStyle &activeDimStyle() const { return *m_activeDimStyle; }
    void setActiveDimStyle(DimStyle &style);
    TextStyle &activeTextStyle() const { return *m_activeTextStyle; }
    void setActiveTextStyle(TextStyle &style);
    MLeaderStyle &activeMLeaderStyle() const { return *m_activeMLeaderStyle; }
    void setActiveMLeaderStyle(MLeaderStyle &style);
    // The CJK-capable text style every new document has.
    static QString cjkTextStyleName();

    // Grows with every change of an entity or a block and every hand-out of
    // the text and dimension styles, so that what is derived from the
    // drawing (a view's index of entity boxes) knows when it is stale.
    quint64 revision() const { return m_revision; }

    // Regeneration is implicit: everything is always current.
    void regen(int /*viewports*/ = 0) {}
    Extents extents() const; // of model space
    // Sets the saved view to the model-space extents.
    void zoomExtents();
    const View &view() const { return m_view; }
    void setView(const View &view);
    // Only the zoom-to-extents command ("ZOOM\nE\n", "_ZOOM _E ", …) is
    // understood; any other command throws CadError naming it.
    void sendCommand(const QString &command);

    // Writes the DXF file (through QSaveFile: a failure leaves an existing
    // file intact) and makes it this document's path. CadError on failure.
    void saveAs(const QString &path);
    // Writes to the document's own path; a drawing that was opened (a
    // template) and never saved under a path of its own is not written.
    void save();
    // Closes the drawing; with saveChanges it is saved first (see save()).
    void close(bool saveChanges = false);

    Layout &activeLayout() { return m_layout; }
    Plot &plot() { return m_plot; }

    // What the reader met but could not represent (skipped entity kinds …).
    const QStringList &readWarnings() const { return m_warnings; }
    void addReadWarning(const QString &text) { m_warnings.append(text); }

    // The engine's own extended data an entity was read with (see
    // extendeddata.h); nullptr for nearly every entity.
    const ExtendedData *extendedData(const Entity &entity) const
    {
        const auto it = m_extendedData.constFind(&entity);
        return it == m_extendedData.cend() ? nullptr : &*it;
    }
    bool hasExtendedData() const { return !m_extendedData.isEmpty(); }
    void setExtendedData(const Entity &entity, ExtendedData data);

    // Lookup helpers that throw CadError naming the missing record.
    Layer &layer(const QString &name) const { return m_layers.item(name); }
    Block &block(const QString &name) const { return m_blocks.item(name); }
    Linetype *linetypeOrNull(const QString &name) const;

    // Marks the document as saved under path (used by the reader and saveAs).
    void setFullName(const QString &absolutePath, bool ownedByUser);

private:
    friend class Block;
    friend class Entity;
    qint64 takeId() { return m_nextId++; }
    void touch() { ++m_revision; }
    void keepErased(std::unique_ptr<Entity> entity);
    void checkOpen() const;

    Linetypes m_linetypes{"线型"};
    Layers m_layers{"图层"};
    TextStyles m_textStyles{"文字样式"};
    DimStyles m_dimStyles{"标注样式"};
    MLeaderStyles m_mleaderStyles{"多重引线样式"};
    Blocks m_blocks{"块"};
    std::unique_ptr<Block> m_modelSpace;
    std::vector<std::unique_ptr<Entity>> m_erased;
    Layer *m_activeLayer = nullptr;
    DimStyle *m_activeDimStyle = nullptr;
    TextStyle *m_activeTextStyle = nullptr;
    MLeaderStyle *m_activeMLeaderStyle = nullptr;
    View m_view;
    Layout m_layout;
    Plot m_plot{this};
    QString m_path;
    QStringList m_warnings;
    QHash<const Entity *, ExtendedData> m_extendedData;
    qint64 m_nextId = 1;
    quint64 m_revision = 0;
    bool m_pathIsOwn = false;
    bool m_closed = false;
};

} // namespace kolmira::cad
