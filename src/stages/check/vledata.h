// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in vapour-liquid equilibrium data of four binary systems.
//
// Each system is named by its two components, the light one first, and holds
// its points as (x, y) mole fractions of the light component, from (0, 0) to
// (1, 1), both rising strictly (ethanol and water reach the diagonal at the
// azeotrope, 0.8943), with the literature source they were taken from.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kolmira::stages {

struct VleSystem
{
    std::vector<std::pair<double, double>> equilibrium_data;
    QString source; // one line citing where the points come from
};

struct VleCatalogueEntry
{
    QString name;
    VleSystem system;
};

// The catalogue, in its order: 乙醇水, 甲醇水, 苯甲苯, 苯氯苯.
using VleCatalogue = std::vector<VleCatalogueEntry>;
const VleCatalogue &vle_data();

// The system of that exact name (no trimming, no case folding), or nothing.
const VleSystem *findVleSystem(const VleCatalogue &catalogue, const QString &name);

// The system combo's items, held apart from the catalogue, and its default.
QStringList vleSystemNames();
QString defaultVleSystem();

} // namespace kolmira::stages
