// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences of the plate-by-plate calculation text, one per plate, with
// the numbers substituted as a hand calculation writes them: reals in their
// shortest round-trip form (6.0, 0.3333), plate numbers as subscripts.
#pragma once

#include <QString>

namespace kolmira::stages {

class CalTextWriter
{
public:
    CalTextWriter(double xd, double xw, double xe, double alpha, double distillK, double distillB,
                  double stripK, double stripB);

    // Plate 1, stepped from xd with the y of the rectifying line there. That
    // y is shown as xd itself when the line meets xd to four places, else as
    // the line's value at xd, so that the equation shows the y it solves.
    void firstPlate(QString &out, double y, double x) const;
    // A later plate on the rectifying line; the feed plate names xe.
    void rectifying(QString &out, int plate, double xPrev, double y, double x, bool feed) const;
    // A plate on the stripping line; the closing one (the reboiler, below xw)
    // is named as the reboiler and ends the text with the plate count.
    void stripping(QString &out, int plate, double xPrev, double y, double x, bool closing) const;

private:
    // "\n<head>，代入<line>，yₙ=kxₙ₋₁±|b|=k×x_prev±|b|=y" and the equilibrium
    // part; the head is "第n块板", or names the reboiler.
    void operatingLine(QString &out, int plate, bool reboiler, const QString &line,
                       const QString &k, const QString &term, double xPrev, double y,
                       double x) const;
    void equilibrium(QString &out, const QString &sub, const QString &y, double x) const;

    double m_xdValue;
    QString m_xd, m_xw, m_xe, m_alpha, m_distillK, m_distillTerm, m_stripK, m_stripTerm;
};

} // namespace kolmira::stages
