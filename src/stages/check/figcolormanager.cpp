// SPDX-License-Identifier: GPL-3.0-or-later
#include "figcolormanager.h"

#include <QMutexLocker>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <limits>

namespace kolmira::stages {

namespace {

using namespace Qt::StringLiterals;

// Serves both as the fixed cycle of autoColorLocked and as the pool that is shuffled for the
// random scheme. Colour 7 is left out and comes only from a scheme.
constexpr std::array<int, 6> rotation{1, 2, 3, 4, 5, 6};

// Display condition to scheme; "custom" makes a random scheme.
QString schemeOfCondition(const QString &condition)
{
    static const QMap<QString, QString> rules{
        {u"default"_s, u"default"_s},   {u"presentation"_s, u"contrast"_s},
        {u"print"_s, u"contrast"_s},    {u"screen"_s, u"cool"_s},
        {u"warm_display"_s, u"warm"_s}, {u"colorful"_s, u"custom"_s},
    };
    // An unknown condition gives an empty text, which auto_select_scheme takes as the sign to use
    // the default scheme.
    return rules.value(condition);
}

QString colorName(int code)
{
    // Scheme colours are stored without a range check, so any number can arrive here; 8, for
    // instance, becomes "颜色8".
    switch (code) {
    case 1:
        return u"红色"_s;
    case 2:
        return u"黄色"_s;
    case 3:
        return u"绿色"_s;
    case 4:
        return u"青色"_s;
    case 5:
        return u"蓝色"_s;
    case 6:
        return u"紫色"_s;
    case 7:
        return u"白色/黑色"_s;
    default:
        return u"颜色"_s + QString::number(code);
    }
}

} // namespace

const std::vector<std::pair<QString, FigColorScheme>> &FigColorManager::builtInSchemes()
{
    // A vector rather than a map, because get_available_schemes reports the names in this order.
    // "default" has no "diagonal_line", so asking for that kind under it draws from the rotation.
    static const std::vector<std::pair<QString, FigColorScheme>> schemes{
        {u"default"_s,
         {{u"equilibrium_curve"_s, 1},
          {u"distill_line"_s, 3},
          {u"strip_line"_s, 4},
          {u"step_lines"_s, 2}}},
        {u"warm"_s,
         {{u"equilibrium_curve"_s, 1},
          {u"diagonal_line"_s, 2},
          {u"distill_line"_s, 6},
          {u"strip_line"_s, 1},
          {u"step_lines"_s, 2}}},
        {u"cool"_s,
         {{u"equilibrium_curve"_s, 5},
          {u"diagonal_line"_s, 4},
          {u"distill_line"_s, 5},
          {u"strip_line"_s, 6},
          {u"step_lines"_s, 4}}},
        {u"contrast"_s,
         {{u"equilibrium_curve"_s, 1},
          {u"diagonal_line"_s, 7},
          {u"distill_line"_s, 5},
          {u"strip_line"_s, 2},
          {u"step_lines"_s, 6}}},
    };
    return schemes;
}

// The schemes are copied, so adding or replacing one here never changes the built-in list.
FigColorManager::FigColorManager()
    : m_color_schemes(builtInSchemes())
    , m_current_scheme(u"default"_s)
{}

// The caller must hold m_mutex, as for every method ending in Locked: the index is read and then
// written, and two threads could otherwise receive the same colour.
int FigColorManager::autoColorLocked()
{
    // Index 0 gives colour 1 and index 7 gives 7 % 6 = 1, so colour 2. At the largest int,
    // 2147483647, the remainder is also 1: colour 2 is handed out, the index becomes 2 and colour
    // 3 follows, so the cycle goes on without a jump.
    const int color = rotation[std::size_t(m_color_index % int(rotation.size()))];
    // The count only matters modulo 6; keeping it there means it never overflows.
    m_color_index = m_color_index < std::numeric_limits<int>::max() ? m_color_index + 1
                                                                    : m_color_index % 6 + 1;
    return color;
}

// A kind missing from the current scheme uses up one step of the rotation at each call and is not
// remembered, so asking twice for it gives two different colours.
int FigColorManager::colorLocked(const QString &line_type)
{
    for (const auto &[name, colors] : m_color_schemes) {
        if (name != m_current_scheme)
            continue;
        const auto found = colors.constFind(line_type);
        if (found != colors.constEnd())
            return found.value();
        // Names are unique, so no later entry can match; the search ends and the rotation answers.
        break;
    }
    return autoColorLocked();
}

// The name is stored only after it is found in the list. As no scheme is ever removed,
// m_current_scheme always names an existing entry.
bool FigColorManager::setSchemeLocked(const QString &scheme_name)
{
    for (const auto &entry : m_color_schemes) {
        if (entry.first == scheme_name) {
            m_current_scheme = scheme_name;
            return true;
        }
    }
    return false;
}

// Replacing in place keeps names unique and their order stable. Only the current scheme's name is
// stored, so replacing that scheme changes the colours handed out from the next call on.
void FigColorManager::addSchemeLocked(const QString &scheme_name, const FigColorScheme &colors)
{
    for (auto &entry : m_color_schemes) {
        if (entry.first == scheme_name) {
            entry.second = colors;
            return;
        }
    }
    m_color_schemes.emplace_back(scheme_name, colors);
}

int FigColorManager::get_color(const QString &line_type)
{
    // QMutex is not recursive by default: a public method that called another public one while
    // holding the lock would deadlock. That is why the shared work sits in the Locked helpers.
    QMutexLocker lock(&m_mutex);
    return colorLocked(line_type);
}

int FigColorManager::get_auto_color()
{
    QMutexLocker lock(&m_mutex);
    return autoColorLocked();
}

bool FigColorManager::set_scheme(const QString &scheme_name)
{
    QMutexLocker lock(&m_mutex);
    return setSchemeLocked(scheme_name);
}

void FigColorManager::add_custom_scheme(const QString &scheme_name,
                                        const FigColorScheme &colors_dict)
{
    QMutexLocker lock(&m_mutex);
    addSchemeLocked(scheme_name, colors_dict);
}

QStringList FigColorManager::get_available_schemes() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const auto &entry : m_color_schemes)
        names.append(entry.first);
    return names;
}

bool FigColorManager::auto_select_scheme(const QString &condition)
{
    // Held to the end, so no other thread can change the schemes between adding the random one and
    // making it current.
    QMutexLocker lock(&m_mutex);
    const QString target = schemeOfCondition(condition);
    if (target.isEmpty())
        return setSchemeLocked(u"default"_s);
    if (target != u"custom")
        return setSchemeLocked(target);
    std::array<int, 6> colors = rotation;
    std::shuffle(colors.begin(), colors.end(), *QRandomGenerator::global());
    // A second "colorful" replaces the earlier random scheme under this name instead of
    // lengthening the list.
    addSchemeLocked(u"auto_colorful"_s, {{u"equilibrium_curve"_s, colors[0]},
                                         {u"diagonal_line"_s, colors[1]},
                                         {u"distill_line"_s, colors[2]},
                                         {u"strip_line"_s, colors[3]},
                                         {u"step_lines"_s, colors[4]}});
    return setSchemeLocked(u"auto_colorful"_s);
}

FigColorInfo FigColorManager::get_color_info(const QString &line_type)
{
    QMutexLocker lock(&m_mutex);
    // Fetched once and used for both fields, so number and name agree. For a kind the scheme
    // lacks, this call advances the rotation just as get_color does.
    const int code = colorLocked(line_type);
    return {code, colorName(code)};
}

QString FigColorManager::current_scheme() const
{
    QMutexLocker lock(&m_mutex);
    return m_current_scheme;
}

// Returns a copy, which stays valid after the lock is released even if the scheme is then
// replaced.
FigColorScheme FigColorManager::scheme(const QString &scheme_name) const
{
    QMutexLocker lock(&m_mutex);
    for (const auto &entry : m_color_schemes)
        if (entry.first == scheme_name)
            return entry.second;
    return {};
}

// This is the position in the rotation, not a colour: it starts at 0 and runs on past 6.
int FigColorManager::color_index() const
{
    QMutexLocker lock(&m_mutex);
    return m_color_index;
}

bool FigColorManager::auto_rotate() const
{
    QMutexLocker lock(&m_mutex);
    return m_auto_rotate;
}

FigColorManager &figColorManager()
{
    // A local static is initialised exactly once, even when two threads make the first call
    // together.
    static FigColorManager fig_color_manager;
    return fig_color_manager;
}

} // namespace kolmira::stages
