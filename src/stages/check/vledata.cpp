// SPDX-License-Identifier: GPL-3.0-or-later
#include "vledata.h"

namespace kolmira::stages {

namespace {

// Builds a fixed catalogue of x and y points for four binary systems and looks entries up by name.
// makeCatalogue fills it, vle_data keeps one instance for the whole process, and findVleSystem
// scans whichever catalogue it is handed. The selectable names and the default are written out
// separately from the data, so renaming a system means changing both places, or a listed name
// finds no entry.
const QString handbook = QStringLiteral(
    "Chemical Engineering Handbook: vapour-liquid equilibrium data of binary systems");

// Appends the systems in catalogue order. A point added to a list has to go in at its place by x,
// since the lists are kept rising.
VleCatalogue makeCatalogue()
{
    VleCatalogue c;
    // The gap y - x shrinks from 0.0343 at x = 0.7472 to zero at 0.8943, so for this system y > x
    // does not hold at every point between the two ends.
    c.push_back({QStringLiteral("乙醇水"),
                 {{{0.0, 0.0},
                   {0.019, 0.17},
                   {0.0721, 0.3891},
                   {0.0966, 0.4375},
                   {0.1238, 0.4704},
                   {0.1661, 0.5089},
                   {0.2337, 0.5445},
                   {0.2608, 0.558},
                   {0.3273, 0.5826},
                   {0.3965, 0.6122},
                   {0.5079, 0.6564},
                   {0.5198, 0.6599},
                   {0.5732, 0.6841},
                   {0.6763, 0.7385},
                   {0.7472, 0.7815},
                   {0.8943, 0.8943},
                   {1.0, 1.0}},
                  handbook}});
    c.push_back({QStringLiteral("甲醇水"),
                 {{{0.0, 0.0},
                   {0.02, 0.134},
                   {0.04, 0.23},
                   {0.06, 0.304},
                   {0.08, 0.365},
                   {0.1, 0.418},
                   {0.15, 0.517},
                   {0.2, 0.579},
                   {0.3, 0.665},
                   {0.4, 0.729},
                   {0.5, 0.779},
                   {0.6, 0.825},
                   {0.7, 0.87},
                   {0.8, 0.915},
                   {0.9, 0.958},
                   {0.95, 0.979},
                   {1.0, 1.0}},
                  handbook}});
    c.push_back({QStringLiteral("苯甲苯"),
                 {{{0.0, 0.0},
                   {0.0333, 0.0714},
                   {0.078, 0.1625},
                   {0.1136, 0.2323},
                   {0.2056, 0.3757},
                   {0.2588, 0.4511},
                   {0.3179, 0.524},
                   {0.3731, 0.5858},
                   {0.3952, 0.6049},
                   {0.4616, 0.6761},
                   {0.5326, 0.7375},
                   {0.6125, 0.7935},
                   {0.6742, 0.8353},
                   {0.7193, 0.8622},
                   {0.7832, 0.9002},
                   {0.8732, 0.943},
                   {0.9315, 0.97},
                   {0.9767, 0.99},
                   {1.0, 1.0}},
                  QStringLiteral("Huaxue Gongcheng (Chemical Engineering, China), 1991, 19, "
                                 "56-60: vapour-liquid equilibria of the binary and ternary "
                                 "systems of benzene, toluene and p-xylene")}});
    c.push_back({QStringLiteral("苯氯苯"),
                 {{{0.0, 0.0},
                   {0.09, 0.259},
                   {0.193, 0.483},
                   {0.279, 0.612},
                   {0.391, 0.717},
                   {0.462, 0.782},
                   {0.549, 0.83},
                   {0.6, 0.856},
                   {0.71, 0.9},
                   {0.801, 0.935},
                   {0.884, 0.967},
                   {0.922, 0.974},
                   {0.972, 0.985},
                   {1.0, 1.0}},
                  QStringLiteral("J. Chem. Eng. Data, 2001, 46, 256-260: vapor-liquid "
                                 "equilibria of binary and ternary mixtures of benzene, "
                                 "cyclohexane and chlorobenzene at 40 kPa and 101.3 kPa")}});
    return c;
}

} // namespace

const VleCatalogue &vle_data()
{
    // Built on the first call, and only once even when threads call together; references and
    // pointers into it stay valid until the program ends.
    static const VleCatalogue catalogue = makeCatalogue();
    return catalogue;
}

// Compares in catalogue order, so the first of two equal names would win. The result points into
// the catalogue passed in and is valid only while that one lives unchanged.
const VleSystem *findVleSystem(const VleCatalogue &catalogue, const QString &name)
{
    for (const VleCatalogueEntry &e : catalogue)
        if (e.name == name)
            return &e.system;
    return nullptr;
}

// Spelled exactly as in makeCatalogue and in the same order; nothing but the text ties the two
// lists together.
QStringList vleSystemNames()
{
    return {QStringLiteral("乙醇水"), QStringLiteral("甲醇水"), QStringLiteral("苯甲苯"),
            QStringLiteral("苯氯苯")};
}

QString defaultVleSystem()
{
    return QStringLiteral("乙醇水");
}

} // namespace kolmira::stages
