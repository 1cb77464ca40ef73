// SPDX-License-Identifier: GPL-3.0-or-later
// The named tables of a drawing: linetypes, layers, text styles, dimension
// styles and multileader styles. Records are owned by their document and keep
// their address for the document's life. Names compare case-insensitively
// (as in DXF) but keep their original spelling.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace kolmira::cad {

class Document;

// Special colour numbers (AutoCAD Color Index; 1..255 are real colours).
namespace aci {
constexpr int ByBlock = 0;
constexpr int Red = 1;
constexpr int Yellow = 2;
constexpr int Green = 3;
constexpr int Cyan = 4;
constexpr int Blue = 5;
constexpr int Magenta = 6;
constexpr int White = 7; // black on a white sheet
constexpr int ByLayer = 256;
} // namespace aci

// Lineweights in hundredths of a millimetre; only the DXF set is accepted.
namespace lineweight {
constexpr int ByLayer = -1;
constexpr int ByBlock = -2;
constexpr int Default = -3;
bool isValid(int value);
// Width in millimetres of a lineweight; ByLayer/ByBlock/Default give 0.25.
double millimetres(int value);
} // namespace lineweight

class Linetype
{
public:
    explicit Linetype(QString name)
        : m_name(std::move(name))
    {}
    const QString &name() const { return m_name; }
    const QString &description() const { return m_description; }
    void setDescription(const QString &text) { m_description = text; }
    // Dash lengths in drawing units: > 0 dash, < 0 gap, 0 dot. Empty = continuous.
    const QList<double> &pattern() const { return m_pattern; }
    void setPattern(const QList<double> &pattern);
    double patternLength() const;
    bool isContinuous() const { return m_pattern.isEmpty(); }

private:
    QString m_name;
    QString m_description;
    QList<double> m_pattern;
};

class Layer
{
public:
    Layer(QString name, Linetype *linetype)
        : m_name(std::move(name))
        , m_linetype(linetype)
    {}
    const QString &name() const { return m_name; }
    int color() const { return m_color; }
    void setColor(int aciColor); // 1..255
    Linetype *linetype() const { return m_linetype; }
    void setLinetype(Linetype *linetype);
    int lineweight() const { return m_lineweight; }
    void setLineweight(int value); // a valid lineweight or Default
    bool isPlottable() const { return m_plottable; }
    void setPlottable(bool on) { m_plottable = on; }
    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }
    bool isFrozen() const { return m_frozen; }
    void setFrozen(bool on) { m_frozen = on; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool on) { m_locked = on; }

private:
    QString m_name;
    Linetype *m_linetype;
    int m_color = aci::White;
    int m_lineweight = lineweight::Default;
    bool m_plottable = true;
    bool m_on = true;
    bool m_frozen = false;
    bool m_locked = false;
};

class TextStyle
{
public:
    explicit TextStyle(QString name)
        : m_name(std::move(name))
    {}
    const QString &name() const { return m_name; }
    // TrueType file ("simsun.ttc") or SHX primary font.
    const QString &fontFile() const { return m_fontFile; }
    void setFontFile(const QString &file) { m_fontFile = file; }
    const QString &bigFontFile() const { return m_bigFontFile; }
    void setBigFontFile(const QString &file) { m_bigFontFile = file; }
    // Font family name for TrueType fonts (written as the style's XDATA).
    const QString &fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family) { m_fontFamily = family; }
    double fixedHeight() const { return m_fixedHeight; } // 0 = not fixed
    void setFixedHeight(double height);
    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double factor);
    double obliqueAngle() const { return m_oblique; } // radians
    void setObliqueAngle(double radians);

private:
    QString m_name;
    QString m_fontFile = QStringLiteral("simsun.ttc");
    QString m_bigFontFile;
    QString m_fontFamily;
    double m_fixedHeight = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
};

// A dimension style. Sizes are in drawing units before DIMSCALE; the shown
// value is the measured length × linearFactor, rounded to decimals.
class DimStyle
{
public:
    DimStyle(QString name, TextStyle *textStyle)
        : m_name(std::move(name))
        , m_textStyle(textStyle)
    {}
    const QString &name() const { return m_name; }

    double textHeight() const { return m_textHeight; } // DIMTXT
    void setTextHeight(double value);
    double arrowSize() const { return m_arrowSize; } // DIMASZ
    void setArrowSize(double value);
    double extensionOffset() const { return m_extOffset; } // DIMEXO
    void setExtensionOffset(double value);
    double extensionBeyond() const { return m_extBeyond; } // DIMEXE
    void setExtensionBeyond(double value);
    double textGap() const { return m_textGap; } // DIMGAP
    void setTextGap(double value);
    double linearFactor() const { return m_linearFactor; } // DIMLFAC
    void setLinearFactor(double value);
    double overallScale() const { return m_scale; } // DIMSCALE
    void setOverallScale(double value);
    int decimals() const { return m_decimals; } // DIMDEC, 0..8
    void setDecimals(int value);
    // DIMZIN 8: 12.50 is shown as 12.5, 600.00 as 600.
    bool suppressTrailingZeros() const { return m_suppressZeros; }
    void setSuppressTrailingZeros(bool on) { m_suppressZeros = on; }
    bool textAbove() const { return m_textAbove; } // DIMTAD 1 / 0 (centred)
    void setTextAbove(bool on) { m_textAbove = on; }
    QChar decimalSeparator() const { return m_separator; } // DIMDSEP
    void setDecimalSeparator(QChar c);
    TextStyle *textStyle() const { return m_textStyle; } // DIMTXSTY
    void setTextStyle(TextStyle *style);

    // The text a dimension of this style shows for a measured length.
    QString formatMeasurement(double measuredLength) const;

private:
    QString m_name;
    TextStyle *m_textStyle;
    double m_textHeight = 2.5;
    double m_arrowSize = 2.5;
    double m_extOffset = 0.625;
    double m_extBeyond = 1.25;
    double m_textGap = 0.625;
    double m_linearFactor = 1.0;
    double m_scale = 1.0;
    int m_decimals = 2;
    bool m_suppressZeros = true;
    bool m_textAbove = true;
    QChar m_separator = QLatin1Char('.');
};

// Defaults for new multileaders (arrow size, landing, text height).
class MLeaderStyle
{
public:
    MLeaderStyle(QString name, TextStyle *textStyle)
        : m_name(std::move(name))
        , m_textStyle(textStyle)
    {}
    const QString &name() const { return m_name; }
    double textHeight() const { return m_textHeight; }
    void setTextHeight(double value);
    double arrowSize() const { return m_arrowSize; }
    void setArrowSize(double value);
    double landingGap() const { return m_landingGap; }
    void setLandingGap(double value);
    double doglegLength() const { return m_doglegLength; }
    void setDoglegLength(double value);
    TextStyle *textStyle() const { return m_textStyle; }
    void setTextStyle(TextStyle *style);

private:
    QString m_name;
    TextStyle *m_textStyle;
    double m_textHeight = 4.0;
    double m_arrowSize = 4.0;
    double m_landingGap = 2.0;
    double m_doglegLength = 8.0;
};

namespace detail {
// Throws CadError: "<kind> 不存在: <name>".
[[noreturn]] void throwMissing(const char *kindUtf8, const QString &name);
void checkTableName(const char *kindUtf8, const QString &name);
// The key under which a name is looked up: each character case-folded on its
// own, so that two names share a key exactly when they compare equal
// case-insensitively.
QString foldedName(const QString &name);
} // namespace detail

// A named collection in insertion order. item() throws CadError naming the
// missing record; find() answers nullptr.
template<class T>
class SymbolTable
{
public:
    explicit SymbolTable(const char *kindUtf8)
        : m_kind(kindUtf8)
    {}
    SymbolTable(const SymbolTable &) = delete;
    SymbolTable &operator=(const SymbolTable &) = delete;

    int count() const { return int(m_items.size()); }
    T &item(int index) const
    {
        if (index < 0 || index >= count())
            detail::throwMissing(m_kind, QString::number(index));
        return *m_items[size_t(index)];
    }
    T &item(const QString &name) const
    {
        if (T *found = find(name))
            return *found;
        detail::throwMissing(m_kind, name);
    }
    T *find(const QString &name) const { return m_index.value(detail::foldedName(name), nullptr); }
    bool contains(const QString &name) const { return find(name) != nullptr; }

    // Adds a record, or answers the existing one of that name.
    template<class... Args>
    T &add(const QString &name, Args &&...args)
    {
        QString key = detail::foldedName(name);
        if (T *found = m_index.value(key, nullptr))
            return *found;
        detail::checkTableName(m_kind, name);
        return append(std::move(key), std::make_unique<T>(name, std::forward<Args>(args)...));
    }

    // As add(), without the name check: for names read from files, which
    // other programs may have allowed.
    template<class... Args>
    T &addRaw(const QString &name, Args &&...args)
    {
        QString key = detail::foldedName(name);
        if (T *found = m_index.value(key, nullptr))
            return *found;
        if (name.isEmpty())
            detail::checkTableName(m_kind, name);
        return append(std::move(key), std::make_unique<T>(name, std::forward<Args>(args)...));
    }

    class const_iterator
    {
    public:
        using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit const_iterator(Inner it)
            : m_it(it)
        {}
        T &operator*() const { return **m_it; }
        T *operator->() const { return m_it->get(); }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }

    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    T &append(QString key, std::unique_ptr<T> item)
    {
        T &added = *item;
        m_items.push_back(std::move(item));
        m_index.insert(std::move(key), &added);
        return added;
    }

    const char *m_kind;
    std::vector<std::unique_ptr<T>> m_items;
    // Records by folded name: reading a file of many records stays linear.
    QHash<QString, T *> m_index;
};

using Linetypes = SymbolTable<Linetype>;
using Layers = SymbolTable<Layer>;
using TextStyles = SymbolTable<TextStyle>;
using DimStyles = SymbolTable<DimStyle>;
using MLeaderStyles = SymbolTable<MLeaderStyle>;

} // namespace kolmira::cad
