// SPDX-License-Identifier: GPL-3.0-or-later
// The standard davits for normal service temperature (HG/T 21639, sizes 1 to
// 40) and the automatic choice of a davit from the column diameter.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kolmira::condition {

// One standard davit size. Lengths in mm, masses in kg. The drawing reads the
// detail dimensions A1 to A35; the choice reads W, S and e.
struct DavitRecord
{
    double W = 0;    // lifting mass
    double S = 0;    // overhang: davit axis to lifting-eye axis
    double L = 0;    // arm axis above the lower support level
    double H = 0;    // guide plate top face down to the lower support level
    double OD = 0;   // pipe outside diameter
    double Th = 0;   // pipe wall thickness
    double R = 0;    // bend radius at the pipe axis
    double e = 0;    // shell outer contour to the davit axis
    double l = 0;    // upper guide support below the upper tangent line; arm beyond the eye
    double mass = 0; // mass of the davit
    QString No;      // designation "HG/T21639-n"
    double A1 = 0, A2 = 0, A3 = 0, A4 = 0, A5 = 0, A6 = 0, A7 = 0, A8 = 0, A9 = 0, A10 = 0;
    double A11 = 0, A12 = 0, A13 = 0, A14 = 0, A15 = 0, A16 = 0, A17 = 0, A18 = 0, A19 = 0;
    double A20 = 0, A21 = 0, A22 = 0, A23 = 0, A24 = 0, A25 = 0, A26 = 0, A27 = 0, A28 = 0;
    double A29 = 0, A30 = 0, A31 = 0, A32 = 0, A33 = 0, A34 = 0, A35 = 0;

    // The catalogue key of this size, e.g. "常温吊柱W=500 S=800".
    QString key() const;
    friend bool operator==(const DavitRecord &, const DavitRecord &) = default;
};

// The 40 sizes in catalogue order: W 500 with S ascending, then W 1000 with S
// ascending. The automatic choice depends on this order.
const std::vector<DavitRecord> &david_sta_size();

// "常温吊柱W=" + W + " S=" + S, both as whole numbers.
QString davitKey(long long W, long long S);

// A copy of the size stored under the key, or nothing when there is none.
std::optional<DavitRecord> findDavit(const QString &key);
std::optional<DavitRecord> findDavit(long long W, long long S);

// The arm lengths the form offers for a lifting-mass text: the 26 overhangs of
// W 500 for "500", the 14 of W 1000 for any other text. Exactly the catalogue's
// S values of that W, so every pair the form shows names a catalogue row.
QStringList davitArmLengths(const QString &W);

struct DavitChoice
{
    int W = 500;
    int S = 0; // 0 when no standard davit suits the diameter
    bool fits() const { return S != 0; }
};

// The davit for a column of diameter D: W 1000 from D 1800 up, else 500; S the
// largest overhang of that W whose lifting eye lies between 0.3 D and 0.7 D in
// from the shell (0.3 D <= S - e <= 0.7 D, both bounds included).
DavitChoice chooseDavit(int D);

} // namespace kolmira::condition
