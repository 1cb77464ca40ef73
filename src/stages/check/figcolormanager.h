// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the graphical construction: named schemes that give each
// kind of line an AutoCAD Color Index number, the current scheme, and a
// rotation through the colours 1 to 6 for a kind the current scheme lacks.
//
// One manager serves the whole run (figColorManager()); it is made before
// the graphical page, and the drawing job asks it for colours from its
// worker thread, so every operation takes the manager's lock. With the
// built-in "default" scheme the drawing asks only for kinds the scheme
// holds: stripping line 4, rectifying line 3, staircase 2.
#pragma once

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kolmira::stages {

// Line kind ("equilibrium_curve", "diagonal_line", "distill_line",
// "strip_line", "step_lines") to ACI number.
using FigColorScheme = QMap<QString, int>;

struct FigColorInfo
{
    int code = 0;
    QString name; // "红色" … "白色/黑色", else "颜色" and the number
};

class FigColorManager
{
public:
    // The built-in schemes "default", "warm", "cool" and "contrast" (this
    // manager's own copy), "default" current, the rotation at its start.
    FigColorManager();
    FigColorManager(const FigColorManager &) = delete;
    FigColorManager &operator=(const FigColorManager &) = delete;

    // The current scheme's colour of the kind, else the next of the rotation.
    int get_color(const QString &line_type);
    // The next of the rotation 1, 2, 3, 4, 5, 6, 1, …
    int get_auto_color();
    // Makes a known scheme current; false (nothing changed) for another name.
    bool set_scheme(const QString &scheme_name);
    // Adds the scheme at the end, or replaces one of that name where it stands.
    void add_custom_scheme(const QString &scheme_name, const FigColorScheme &colors_dict);
    // Every scheme's name, in the order they were first added.
    QStringList get_available_schemes() const;
    // Makes current the scheme of a display condition: "presentation" and
    // "print" "contrast", "screen" "cool", "warm_display" "warm"; "colorful"
    // a new random scheme "auto_colorful" (five different colours); anything
    // else "default". Answers set_scheme's answer.
    bool auto_select_scheme(const QString &condition = QStringLiteral("default"));
    // The kind's colour (as get_color) with its Chinese name.
    FigColorInfo get_color_info(const QString &line_type);

    QString current_scheme() const;
    FigColorScheme scheme(const QString &scheme_name) const; // empty when unknown
    int color_index() const;
    bool auto_rotate() const;

    // The built-in schemes, in their order.
    static const std::vector<std::pair<QString, FigColorScheme>> &builtInSchemes();

private:
    int colorLocked(const QString &line_type);
    int autoColorLocked();
    bool setSchemeLocked(const QString &scheme_name);
    void addSchemeLocked(const QString &scheme_name, const FigColorScheme &colors);

    mutable QMutex m_mutex;
    std::vector<std::pair<QString, FigColorScheme>> m_color_schemes;
    QString m_current_scheme;
    bool m_auto_rotate = true;
    int m_color_index = 0;
};

// The one manager of the run, made at the first call.
FigColorManager &figColorManager();

} // namespace kolmira::stages
