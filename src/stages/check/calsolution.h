// SPDX-License-Identifier: GPL-3.0-or-later
// One plate-by-plate calculation: the eight inputs, the intersection of the
// operating lines, and after a run of cal() the plate counts, the steps and
// the calculation text that the board shows and the Word report holds.
//
// Plates are stepped from the top: the operating-line y at the current x,
// then the x of that y on the equilibrium curve of constant relative
// volatility, which becomes the current x. The rectifying line serves while x
// stays at or above the intersection xe, the stripping line while it stays at
// or above xw; the step whose x falls below xw is the reboiler. Every
// computed composition is rounded to 4 places (ties to even), operation by
// operation in the written order, so the text reproduces a hand calculation.
//
// The class checks none of its inputs (the page's data check does); cal()
// ends on any input all the same: operating lines that do not meet at or
// below xd, a step that does not lower x, a plate count beyond
// maxTheoreticalPlates or a composition outside 0 to 1 end it with a
// failure() instead of a result.
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kolmira::stages {

// The most plates (without the reboiler) a calculation may need.
inline constexpr int maxTheoreticalPlates = 1000;

// One step: x on the equilibrium curve, y on the operating line it came from.
struct TheoStep
{
    double x = 0;
    double y = 0;
    friend bool operator==(const TheoStep &, const TheoStep &) = default;
};

class CalSolution
{
public:
    CalSolution(double xf, double xd, double xw, double alpha, double distill_k, double distill_b,
                double strip_k, double strip_b);

    // Steps off the plates. Answers the plate count without the reboiler
    // (distill_stages() + strip_stages()), or nothing when the stepping cannot
    // end normally; failure() then says why in the board's words. Each run
    // starts afresh, so running it again gives the same state.
    std::optional<int> cal();

    // The operating lines and the equilibrium curve, each rounded to 4 places.
    double cal_y_from_distill_eq(double current_x) const;
    double cal_y_from_strip_eq(double current_x) const;
    double cal_x_from_phase_equilibrium_curve(double current_y) const;
    double cal_y_from_phase_equilibrium_curve(double current_x) const;
    // The intersection of the operating lines: xe to 4 places, then ye from
    // the rectifying line at that xe, to 4 places. Not finite for equal slopes.
    std::pair<double, double> cal_intersection() const;

    double xf() const { return m_xf; }
    double xd() const { return m_xd; }
    double xw() const { return m_xw; }
    double alpha() const { return m_alpha; }
    double distill_k() const { return m_distillK; }
    double distill_b() const { return m_distillB; }
    double strip_k() const { return m_stripK; }
    double strip_b() const { return m_stripB; }
    double xe() const { return m_xe; }
    double ye() const { return m_ye; }

    // Plates of the rectifying section above the feed plate.
    int distill_stages() const { return m_distillStages; }
    // The feed plate and the plates below it, without the reboiler.
    int strip_stages() const { return m_stripStages; }
    // The feed plate's number.
    int feedPlate() const { return m_distillStages + 1; }
    // One step per plate in stepping order; the last is the reboiler.
    const std::vector<TheoStep> &theoretical_steps() const { return m_steps; }
    const QString &cal_text() const { return m_calText; }
    // Why the last cal() gave no result; empty after a normal end.
    const QString &failure() const { return m_failure; }

private:
    // The step of plate n from current_x on the given line; false (with the
    // failure set) when the plate cannot be stepped.
    bool step(int plate, double currentX, bool rectifying, TheoStep &out);

    double m_xf, m_xd, m_xw, m_alpha, m_distillK, m_distillB, m_stripK, m_stripB;
    double m_xe = 0, m_ye = 0;
    int m_distillStages = 0;
    int m_stripStages = 0;
    std::vector<TheoStep> m_steps;
    QString m_calText;
    QString m_failure;
};

} // namespace kolmira::stages
