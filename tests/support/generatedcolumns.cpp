// SPDX-License-Identifier: GPL-3.0-or-later
#include "generatedcolumns.h"

#include "condition/check/davitcatalogue.h"
#include "condition/check/manholelist.h"
#include "condition/check/sheetscale.h"
#include "condition/check/totalheight.h"
#include "condition/check/tubesize.h"

#include "drafting/traysketch.h"

#include "common/main_draw_choices.h"
#include "common/numbertext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kolmira::test {

using condition::ConditionDiagramParams;
using condition::ConditionFormValues;
namespace choices = ui::main_draw;

namespace {

constexpr std::uint64_t firstSeed = 0x4b6f6c6d69726136ull;

// splitmix64: small, fast, and the same numbers wherever it runs.
class Stream
{
public:
    explicit Stream(std::uint64_t seed)
        : m_state(seed)
    {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1 (the bias of a modulo of 53 bits is far below anything the
    // columns could show).
    int below(int n) { return n <= 1 ? 0 : int((next() >> 11) % std::uint64_t(n)); }
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    // A multiple of step from lo to hi.
    int step(int lo, int hi, int step) { return lo + step * below((hi - lo) / step + 1); }

private:
    std::uint64_t m_state;
};

template<typename List>
std::vector<int> within(const List &list, double lo, double hi)
{
    std::vector<int> out;
    for (int v : list)
        if (v >= lo && v <= hi)
            out.push_back(v);
    return out;
}

int roundUp(double v, int step)
{
    return int(std::ceil(v / step - 1e-9)) * step;
}

QString number(double v)
{
    return QString::number(v);
}

} // namespace

namespace {

// One draw of a column of the mix from the stream; with automaticManholes,
// its manholes where the page's automatic distribution puts them.
GeneratedColumn drawColumn(Stream &s, const GeneratedMix &mix, bool automaticManholes)
{
    GeneratedColumn column;
    column.automaticManholes = automaticManholes;
    // The form's diameters from 600 to 4000.
    const std::vector<int> diameters = within(choices::columnDiameters, 600, 4000);
    const int D = diameters[std::size_t(s.below(int(diameters.size())))];
    const int NP = s.between(10, mix.maxTrays);
    // The closest spacing, the most crowded chain, more often than the
    // others (a mix without it draws nothing for it from the stream).
    const auto spacing = [&] {
        return mix.closestPercent > 0 && s.chance(mix.closestPercent) ? 300 : s.step(300, 800, 50);
    };
    const int HT1 = spacing();
    const int HT2 = s.chance(65) ? HT1 : spacing();
    const int HT = std::max(HT1, HT2);
    // The spacing over the feed tray is at least the trays', that over a
    // manhole tray more than the trays' and the manhole's diameter.
    const std::vector<int> manholeDiameters = within(choices::manholeDiameters, 0, D - 100 - 1);
    const int DR = manholeDiameters[std::size_t(s.below(int(manholeDiameters.size())))];
    const int HR = std::min(2000, roundUp(std::max(HT, DR) + 1, 50) + 50 * s.below(6));
    int HF = std::min(2000, std::max(400, roundUp(HT, 50)) + 50 * s.below(7));
    const int NF = s.between(1, NP);
    // 1 to 8 manholes on any trays but the first, listed in ascending order;
    // or the feed tray and every seventh from it, as the page puts them.
    std::vector<int> trays;
    if (automaticManholes) {
        trays = condition::autoManholeTrays(NP, NF);
    } else {
        const int count = s.between(1, std::min(8, NP - 1));
        while (int(trays.size()) < count) {
            const int tray = s.between(2, NP);
            if (std::find(trays.begin(), trays.end(), tray) == trays.end())
                trays.push_back(tray);
        }
        std::sort(trays.begin(), trays.end());
    }
    const int NR = int(trays.size());
    // A manhole on the feed tray takes the larger of the two spacings.
    if (std::find(trays.begin(), trays.end(), NF) != trays.end())
        HF = std::max(HF, HR);
    const int HD = std::max(s.step(800, 1800, 100), roundUp(DR + 200, 100));
    const int HB = s.step(1200, 3000, 100);

    // The nozzles' nominal diameters in proportion to the column; the page
    // fills in the pipe's outside diameter and wall.
    const auto nominal = [&](double lo, double hi) {
        const std::vector<int> dns = within(choices::nominalDiameters, lo, std::max(lo, hi));
        return dns[std::size_t(s.below(int(dns.size())))];
    };
    const int DN[5] = {nominal(25, std::min(250.0, D / 8.0)), nominal(25, std::min(300.0, D / 6.0)),
                       nominal(25, std::min(250.0, D / 8.0)),
                       nominal(80, std::min(1000.0, D / 3.0)),
                       nominal(80, std::min(800.0, D / 3.0))};

    const condition::HeadHeights head = condition::standardHead(D);
    const bool noWalls = s.chance(10);
    const int shell = 6 + 2 * std::min(7, D / 600 + s.below(3));
    const bool sameWalls = s.chance(60);
    const int topHead = sameWalls ? shell : shell + 2 * s.below(3);
    const int bottomHead = sameWalls ? shell : shell + 2 * s.below(3);
    const int skirt = sameWalls ? shell : shell + 2 * s.below(4);

    const bool noTraySizes = s.chance(10);
    const int Wd1 = roundUp(D * (0.10 + 0.01 * s.below(9)), 10);
    const int Wd2 = s.chance(70) ? Wd1 : roundUp(D * (0.10 + 0.01 * s.below(9)), 10);
    const int hw1 = s.step(40, 60, 10), hw2 = s.step(40, 60, 10);
    const int h01 = s.step(30, 50, 10), h02 = s.step(30, 50, 10);
    const bool recessedPan = s.chance(30);
    const bool inletWeir = !recessedPan && s.chance(50);

    const condition::DavitChoice davit = condition::chooseDavit(D);
    // A diameter with no standard davit is drawn without one, as the
    // check's prompt advises.
    const bool noDavit = s.chance(30) || !davit.fits();
    const auto &bolts = choices::anchorBoltSizes;
    const std::u16string_view boltSize = bolts[std::size_t(s.below(int(bolts.size())))];
    const QString bolt = QString::fromUtf16(boltSize.data(), qsizetype(boltSize.size()));
    const QString sheet = generatedSheets.front();

    // The skirt holds the bent bottom outlet with its flange above the base
    // ring.
    const auto tube = [](int dn) { return *condition::tubeSizeFor(dn); };
    const std::optional<double> outlet = condition::skirtHeightForOutlet(D, head.h1,
                                                                         tube(DN[0]).outside, DN[0],
                                                                         noWalls ? 0 : bottomHead);
    const int H2 = std::max(s.step(2000, 4000, 100), roundUp(outlet.value_or(0), 100));

    ConditionFormValues &v = column.values;
    v = condition::initialFormValues();
    v.D = D;
    v.HT1 = number(HT1);
    v.HT2 = number(HT2);
    v.HD = number(HD);
    v.HB = number(HB);
    v.H2 = number(H2);
    v.manholeList = condition::manholeListText(trays);
    v.NR = NR;
    v.NF = NF;
    v.NP = NP;
    v.HF = HF;
    v.HR = HR;
    v.DR = DR;
    for (std::size_t i = 0; i < 5; ++i) {
        v.nozzleDO[i] = number(tube(DN[i]).outside);
        v.nozzleTh[i] = number(tube(DN[i]).wall);
        v.nozzleDN[i] = number(DN[i]);
    }
    // A user who ticks "不指定塔板尺寸" or "不体现壁厚" leaves those fields empty.
    v.noTraySizes = noTraySizes;
    if (!noTraySizes) {
        v.Wd1 = number(Wd1);
        v.Wd2 = number(Wd2);
        v.lw1 = drafting::weirLengthText(v.Wd1, D);
        v.lw2 = drafting::weirLengthText(v.Wd2, D);
        v.hw1 = number(hw1);
        v.hw2 = number(hw2);
        v.h01 = number(h01);
        v.h02 = number(h02);
    }
    v.noWallThickness = noWalls;
    if (!noWalls) {
        v.shellTh = number(shell);
        v.topHeadTh = number(topHead);
        v.bottomHeadTh = number(bottomHead);
        v.skirtTh = number(skirt);
    }
    v.noDavit = noDavit;
    v.H1 = number(head.H1);
    v.h1 = number(head.h1);
    v.sheetSize = sheet;

    ConditionDiagramParams &p = column.params;
    p.D = D;
    p.HT1 = HT1;
    p.HT2 = HT2;
    p.HD = HD;
    p.HW = HB;
    p.NP = NP;
    p.SR = NR;
    p.HF = HF;
    p.N_FEED = NF;
    p.HR = HR;
    p.R_RENKONG = DR / 2.0;
    p.Ha = H2;
    p.H1 = head.H1;
    p.h1 = head.h1;
    p.N_RENKONG = condition::manholeTrimmedItems(v.manholeList);
    for (std::size_t i = 0; i < 5; ++i)
        p.nozzles[i] = {tube(DN[i]).outside, tube(DN[i]).wall, double(DN[i])};
    p.checkBox_IF_noDZ_isChecked = noDavit;
    // The page reads the davit boxes even when none is drawn; they show the
    // automatic choice, or stay at the form's first pair where none fits.
    if (const auto record = davit.fits() ? condition::findDavit(davit.W, davit.S) : std::nullopt)
        p.david_size = *record;
    else
        p.david_size = condition::david_sta_size().front();
    p.sheet_size = sheet;
    p.anchor_bolt_spec = bolt;
    if (!noTraySizes) {
        condition::TraySketchSizes &t = p.tbcc;
        t.filled = true;
        t.IF_no_tbcc = false;
        t.yiliushu = QString::fromUtf16(choices::liquidPasses[0].data(),
                                        qsizetype(choices::liquidPasses[0].size()));
        t.base_wd = true;
        t.base_lw = false;
        t.jyglx = QString::fromUtf16(choices::downcomerTypes[0].data(),
                                     qsizetype(choices::downcomerTypes[0].size()));
        const std::u16string_view pan = recessedPan ? choices::panRecessed : choices::panFlat;
        t.syplx = QString::fromUtf16(pan.data(), qsizetype(pan.size()));
        t.IF_jky = inletWeir;
        t.Wd1 = Wd1;
        t.Wd2 = Wd2;
        t.lw1 = toNumber(v.lw1).value_or(0);
        t.lw2 = toNumber(v.lw2).value_or(0);
        t.hw1 = hw1;
        t.hw2 = hw2;
        t.h01 = h01;
        t.h02 = h02;
    }
    p.bhsj = noWalls ? condition::WallThicknesses::none()
                     : condition::WallThicknesses::of(shell, topHead, bottomHead, skirt);
    p.center = {0.0, 0.0, 0.0};
    return column;
}

} // namespace

bool onlySheetSizeFindings(const QStringList &findings)
{
    return std::all_of(findings.begin(), findings.end(), [](const QString &f) {
        return f.startsWith(condition::sectionTag(5)) && f.contains(QStringLiteral("仍超出"));
    });
}

GeneratedColumn generatedColumn(int index, const GeneratedMix &mix)
{
    const std::uint64_t seed = firstSeed + std::uint64_t(index);
    Stream s(seed);
    // Drawn again until A1 holds the column at one of its scales: a taller
    // one the data check refuses on every sheet by its height alone.
    GeneratedColumn column;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        column = drawColumn(s, mix, hasAutomaticManholes(index, mix));
        const auto height = condition::totalHeight(
            condition::HeightInputs{.HT1 = column.values.HT1,
                                    .HT2 = column.values.HT2,
                                    .HD = column.values.HD,
                                    .HB = column.values.HB,
                                    .H2 = column.values.H2,
                                    .H1 = column.values.H1,
                                    .h1 = column.values.h1,
                                    .manholeList = column.values.manholeList,
                                    .NP = column.values.NP,
                                    .NF = column.values.NF,
                                    .NR = column.values.NR,
                                    .HF = column.values.HF,
                                    .HR = column.values.HR});
        if (height && condition::choose_scfactor(QStringLiteral("A1"), *height).ok())
            break;
    }
    column.index = index;
    column.seed = seed;
    return column;
}

QList<GeneratedColumn> generatedColumns(int count)
{
    QList<GeneratedColumn> columns;
    for (int i = 0; i < count; ++i)
        columns << generatedColumn(i);
    return columns;
}

GeneratedColumn onSheet(GeneratedColumn column, const QString &sheet)
{
    column.params.sheet_size = sheet;
    column.values.sheetSize = sheet;
    return column;
}

QString columnName(const GeneratedColumn &column)
{
    const ConditionDiagramParams &p = column.params;
    QString spacing = number(p.HT1);
    if (p.HT2 != p.HT1)
        spacing += QLatin1Char('/') + number(p.HT2);
    // An automatic list is long: its count says it.
    const QString manholes = column.automaticManholes
                                 ? QStringLiteral("自动%1").arg(p.N_RENKONG.size())
                                 : p.N_RENKONG.join(QLatin1Char(','));
    return QStringLiteral("#%1 D%2 %3层 HT%4 NF%5 M%6 %7%8")
        .arg(column.index)
        .arg(number(p.D))
        .arg(p.NP)
        .arg(spacing)
        .arg(p.N_FEED)
        .arg(manholes)
        .arg(p.sheet_size.isEmpty() ? QStringLiteral("图纸未选") : p.sheet_size)
        .arg(p.checkBox_IF_noDZ_isChecked ? QStringLiteral(" 无吊柱") : QString());
}

QString describeColumn(const ConditionDiagramParams &p)
{
    QString text = QStringLiteral("D%1, %2 trays HT1 %3 HT2 %4 (HF %5, HR %6, DR %7), NF %8, "
                                  "manholes %9, HD %10 HB %11 H2 %12")
                       .arg(number(p.D))
                       .arg(p.NP)
                       .arg(number(p.HT1), number(p.HT2), number(p.HF), number(p.HR),
                            number(2 * p.R_RENKONG))
                       .arg(p.N_FEED)
                       .arg(p.N_RENKONG.join(QLatin1Char(',')), number(p.HD), number(p.HW),
                            number(p.Ha));
    text += QStringLiteral(", N1-N5 DN");
    for (int i = 1; i <= 5; ++i)
        text += (i > 1 ? QStringLiteral("/") : QString()) + number(p.N(i).DN);
    text += p.checkBox_IF_noDZ_isChecked ? QStringLiteral(", no davit")
                                         : QStringLiteral(", davit W%1 S%2")
                                               .arg(number(p.david_size.W), number(p.david_size.S));
    if (p.bhsj.empty())
        text += QStringLiteral(", no walls");
    if (p.tbcc.empty())
        text += QStringLiteral(", trays as symbols");
    return text + QStringLiteral(", ")
           + (p.sheet_size.isEmpty() ? QStringLiteral("sheet open") : p.sheet_size);
}

} // namespace kolmira::test
