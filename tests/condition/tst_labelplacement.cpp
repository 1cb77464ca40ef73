// SPDX-License-Identifier: GPL-3.0-or-later
// The label placement of the condition diagram: the one search over made-up
// features, the one conflict test on pairs of pieces, and the placement of
// small scenes drawn in code, as the drawing runs it after the reduction.
#include "draw_testdoc.h"
#include "jobtestsupport.h"

#include "condition/job/labelfeatures.h"
#include "condition/job/labelsearch.h"

#include "support/traynumberrule.h"

#include "cad/dimensiontext.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <random>

using namespace kolmira::condition;
using namespace kolmira::condition::labels;
using namespace Qt::StringLiterals;
namespace cad = kolmira::cad;

class TestLabelPlacement : public QObject
{
    Q_OBJECT

private slots:
    void searchMovesWhatIsInTheWay_data();
    void searchMovesWhatIsInTheWay();
    void searchKeepsItsBudget();
    void searchLeavesAHopelessSheet_data();
    void searchLeavesAHopelessSheet();
    void crowdedTakesThePlaceOneLabelHolds_data();
    void crowdedTakesThePlaceOneLabelHolds();
    void conflictTest_data();
    void conflictTest();
    void sizeKeepsOutOfTheColumnSizesRow_data();
    void sizeKeepsOutOfTheColumnSizesRow();
    void leadersCross_data();
    void leadersCross();
    void segmentsCloserThanAgrees_data();
    void segmentsCloserThanAgrees();
    void leaderMeetsEveryLineNearIt_data();
    void leaderMeetsEveryLineNearIt();
    void trayLeaderBesideALine_data();
    void trayLeaderBesideALine();
    void leaderAcrossADimensionsLine_data();
    void leaderAcrossADimensionsLine();
    void searchAvoidsCrossings_data();
    void searchAvoidsCrossings();
    void textsKeepOffOtherDimensionsLines_data();
    void textsKeepOffOtherDimensionsLines();
    void searchUncrossesAPair();
    void searchMovesALabelOffACrossing_data();
    void searchMovesALabelOffACrossing();
    void searchLooksFarForAPlaceOffCrossings_data();
    void searchLooksFarForAPlaceOffCrossings();
    void searchMovesAnArrowOffACrossing_data();
    void searchMovesAnArrowOffACrossing();
    void arrowMovesForATextAcrossADimensionLine();
    void calloutCarriesItsArrowToItsOtherPlaces();
    void calloutFarPlaceKeepsOffTheDrawing();
    void searchKeepsLeadersOffTags_data();
    void searchKeepsLeadersOffTags();
    void calloutsKeepTheirArrowsOrder_data();
    void calloutsKeepTheirArrowsOrder();
    void sceneSortsTheDrawing();
    void tagClearOfWhatItStoodOn_data();
    void tagClearOfWhatItStoodOn();
    void chainTextOffACallout();
    void chainTextBeyondTheChainsEnd_data();
    void chainTextBeyondTheChainsEnd();
    void tagTiedBesideACallout();
    void tagTiedNearerItsOwnPart_data();
    void tagTiedNearerItsOwnPart();
    void trayNumbersByRule_data();
    void trayNumbersByRule();
    void trayNumbersClearTheDavitsDimension();
};

namespace {

// Made-up labels for the search: a text box at one of a few places, the
// places named by letters, each 10 mm wide and 20 mm apart.
Extents place(QChar name)
{
    // "*" spans A and B.
    if (name == u'*')
        return Extents({0, 0, 0}, {30, 4, 0});
    const double x = 20.0 * (name.unicode() - u'A');
    return Extents({x, 0, 0}, {x + 10, 4, 0});
}

// Places after a "|" are kept for want of any other.
class BoxFeature final : public Feature
{
public:
    BoxFeature(QString name, QString places, LabelKind kind = LabelKind::tag)
        : Feature(kind)
        , m_name(std::move(name))
        , m_reserved(std::size_t(places.contains(u'|') ? places.indexOf(u'|') : places.size()))
        , m_places(places.remove(u'|'))
    {}
    QString name() const override { return m_name; }
    std::size_t count() const override { return std::size_t(m_places.size()); }
    std::size_t reserved() const override { return m_reserved; }
    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        if (i < count()) {
            c.piece.texts.push_back(place(m_places[qsizetype(i)]));
            c.cost = costs.rank * double(i);
        }
        return c;
    }
    Extents reach() const override
    {
        Extents r;
        for (const QChar p : m_places)
            r.add(place(p));
        return r;
    }
    void apply(std::size_t, cad::Block &) override {}
    QChar placeOf(std::size_t i) const { return i < count() ? m_places[qsizetype(i)] : u'-'; }

private:
    QString m_name;
    std::size_t m_reserved;
    QString m_places;
};

// A label whose places are each a text and a leader from a point of its
// own to the text (or none): (text, leader start) by candidate, cheapest
// first, a rank apart.
class LeaderFeature final : public Feature
{
public:
    struct Place
    {
        Extents text;
        std::optional<cad::Point3> from;
        double late = 0; // weighed once all labels stand
    };
    LeaderFeature(LabelKind kind, std::vector<Place> places, double step = costs.rank)
        : Feature(kind)
        , m_places(std::move(places))
        , m_step(step)
    {}
    QString name() const override { return u"L"_s; }
    std::size_t count() const override { return m_places.size(); }
    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        if (i < count()) {
            c.piece.texts.push_back(m_places[i].text);
            if (m_places[i].from)
                c.piece.lines.push_back(
                    {*m_places[i].from, m_places[i].text.center(), LineRole::leader});
            c.cost = m_step * double(i);
        }
        return c;
    }
    double late(std::size_t i, const Piece &) const override
    {
        return i < count() ? m_places[i].late : 0.0;
    }
    Extents reach() const override
    {
        Extents r;
        for (const Place &p : m_places) {
            r.add(p.text);
            if (p.from)
                r.add(*p.from);
        }
        return r;
    }
    void apply(std::size_t, cad::Block &) override {}

private:
    std::vector<Place> m_places;
    double m_step; // what each place costs more than the one before
};

// A call-out whose number stands at one place, tied from its arrow at the
// first of a few places of the arrow (the others its variants, each 5 more).
class ArrowFeature final : public Feature
{
public:
    ArrowFeature(Extents text, std::vector<cad::Point3> arrows)
        : Feature(LabelKind::callout)
        , m_text(text)
        , m_arrows(std::move(arrows))
    {}
    QString name() const override { return u"A"_s; }
    std::size_t count() const override { return 1; }
    std::vector<std::size_t> variants(std::size_t i) const override
    {
        std::vector<std::size_t> other;
        for (std::size_t k = 0; k < m_arrows.size(); ++k)
            if (k != i)
                other.push_back(k);
        return other;
    }
    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        if (i < m_arrows.size()) {
            c.piece.texts.push_back(m_text);
            c.piece.lines.push_back({m_arrows[i], m_text.center(), LineRole::leader});
            c.piece.tip = m_arrows[i];
            c.piece.tipMoved = i > 0;
            c.cost = 5.0 * double(i);
        }
        return c;
    }
    Extents reach() const override
    {
        Extents r = m_text;
        for (const cad::Point3 &a : m_arrows)
            r.add(a);
        return r;
    }
    void apply(std::size_t, cad::Block &) override {}

private:
    Extents m_text;
    std::vector<cad::Point3> m_arrows;
};

// What the search puts where, a letter a feature ("-" for none) and the
// crowded ones named.
QString searched(const QStringList &features, const QString &taken, long long budget,
                 QStringList *crowded = nullptr)
{
    std::vector<std::unique_ptr<BoxFeature>> owned;
    std::vector<Feature *> all;
    for (qsizetype i = 0; i < features.size(); ++i) {
        // A chain's text has its places after a "~".
        const bool chain = features[i].startsWith(u'~');
        owned.push_back(std::make_unique<BoxFeature>(QString::number(i),
                                                     chain ? features[i].mid(1) : features[i],
                                                     chain ? LabelKind::chainText : LabelKind::tag));
        all.push_back(owned.back().get());
    }
    Obstacles obstacles;
    for (const QChar p : taken)
        obstacles.addText(place(p));
    obstacles.index();
    const SearchOutcome out = searchPlacement(all, obstacles, budget);
    QString at;
    for (std::size_t f = 0; f < owned.size(); ++f) {
        const bool stands = std::find(out.crowded.begin(), out.crowded.end(), f)
                            == out.crowded.end();
        at += stands ? owned[f]->placeOf(out.chosen[f]) : u'-';
    }
    if (crowded)
        for (const std::size_t f : out.crowded)
            *crowded << owned[f]->name();
    return at;
}

// A typical column's context on an empty sheet at full size, for the
// placement to run on what the test draws.
struct Sheet
{
    std::unique_ptr<cad::Document> doc = drawtest::makeDocument();
    cad::Application acad;
    const ConditionDiagramParams p = kolmira::condition::test::typicalColumn();
    cad::Block &ms = doc->modelSpace();
    DrawingContext ctx = [this] {
        DrawingContext c{.acad = acad, .doc = *doc, .model_space = ms, .p = p};
        c.SCfactor = 1;
        return c;
    }();
};

cad::MText *label(cad::Block &ms, cad::Point3 at, const QString &text)
{
    cad::MText *t = ms.addMText(at, 0, text);
    t->setLayer(drawtest::texts());
    t->setHeight(labelPaperHeight);
    return t;
}

cad::Line *outline(cad::Block &ms, cad::Point3 a, cad::Point3 b)
{
    cad::Line *l = ms.addLine(a, b);
    l->setLayer(drawtest::outline());
    return l;
}

// A nozzle's flange with its outer face at x = 10 from y0 - 1 to y0 + 1,
// its inner face and its rims, and its tag above it.
TaggedPart flangeAt(cad::Block &ms, double y0, const QString &tag)
{
    TaggedPart nozzle;
    const cad::Point3 top{10, y0 + 1, 0}, bottom{10, y0 - 1, 0};
    nozzle.flange = {outline(ms, bottom, top), outline(ms, {9.7, y0 - 1, 0}, {9.7, y0 + 1, 0}),
                     outline(ms, {9.7, y0 + 1, 0}, top), outline(ms, {9.7, y0 - 1, 0}, bottom)};
    nozzle.tag = label(ms, {10.5, y0 + 4.5, 0}, tag);
    return nozzle;
}

// A shell 16 mm wide on the sheet at 1:100 (the drawing already reduced:
// the trays' levels in model millimetres, what is drawn in sheet
// millimetres), its trays from the top down pitch apart, their numbers in
// their spaces right of the axis; with spacesTaken a line across every
// tray space.
struct TraysInShell
{
    double wall = 0, top = 0;
    QList<cad::MText *> numbers;
    kolmira::test::TrayNumberRules rules; // the shell's and the trays' levels
};

TraysInShell traysInShell(DrawingContext &ctx, int trays, double pitch, bool spacesTaken)
{
    cad::Block &ms = ctx.model_space;
    ctx.SCfactor = 100;
    ctx.heights.R = 800;
    const double R = ctx.heights.R / 100;
    TraysInShell made;
    made.wall = (ctx.heights.R + ctx.p.bhsj.cylinder_th()) / 100;
    made.top = -ctx.p.HD / 100;
    for (int N = 1; N <= trays; ++N) {
        const double level = made.top - (N - 1) * pitch;
        TrayPass tray;
        tray.N = N;
        tray.level = level * 100;
        tray.gap = pitch * 100;
        ctx.heights.trays.push_back(tray);
        outline(ms, {-R, level, 0}, {R, level, 0});
        if (spacesTaken)
            outline(ms, {-R, level + pitch / 2, 0}, {R, level + pitch / 2, 0});
        made.numbers << label(ms, {0.3, level + pitch - 0.5, 0}, QString::number(N));
        ctx.trayNumbers << made.numbers.back();
        made.rules.levels << level;
        made.rules.ups << (N == 1 ? 0.0 : level + pitch);
    }
    for (const double x : {-made.wall, made.wall})
        outline(ms, {x, 10, 0}, {x, made.top - trays * pitch - 10, 0});
    made.rules.inner = R;
    made.rules.wall = made.wall;
    return made;
}

} // namespace

void TestLabelPlacement::searchMovesWhatIsInTheWay_data()
{
    // Each feature's places, best first; the places the drawing takes;
    // where each ends up.
    QTest::addColumn<QStringList>("features");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("placed");
    QTest::newRow("each at its best") << QStringList{u"A"_s, u"B"_s} << QString() << u"AB"_s;
    QTest::newRow("off the drawing") << QStringList{u"AB"_s} << u"A"_s << u"B"_s;
    // The first took the second's only place: it moves to its next.
    QTest::newRow("one moved aside") << QStringList{u"AB"_s, u"A"_s} << QString() << u"BA"_s;
    // Moved aside, it takes the place of a third, which moves on in turn.
    QTest::newRow("a chain of two moves")
        << QStringList{u"AB"_s, u"BC"_s, u"A"_s} << QString() << u"BCA"_s;
    QTest::newRow("no place left") << QStringList{u"A"_s, u"A"_s} << QString() << u"A-"_s;
    QTest::newRow("none the drawing leaves") << QStringList{u"A"_s} << u"A"_s << u"-"_s;
    // A place kept for want of any other: taken once the repair finds none,
    // and not while it does (the first moved aside, not the second to B).
    QTest::newRow("kept: taken for want of another")
        << QStringList{u"A"_s, u"A|B"_s} << QString() << u"AB"_s;
    QTest::newRow("kept: off the drawing") << QStringList{u"A|B"_s} << u"A"_s << u"B"_s;
    QTest::newRow("kept: the repair first")
        << QStringList{u"AC"_s, u"A|B"_s} << QString() << u"CA"_s;
    // One in the way with a kept place: the crowded one goes first in the
    // next round, and the other, crowded then, takes its kept place.
    QTest::newRow("kept: the other goes there")
        << QStringList{u"A|B"_s, u"A"_s} << QString() << u"BA"_s;
}

// The greedy start and the repair: a label that finds every place taken
// moves the labels in its way to their other places; what finds none is
// named, and everything else stands clear.
void TestLabelPlacement::searchMovesWhatIsInTheWay()
{
    QFETCH(QStringList, features);
    QFETCH(QString, taken);
    QFETCH(QString, placed);
    QStringList crowded;
    QCOMPARE(searched(features, taken, searchBudget, &crowded), placed);
    QCOMPARE(crowded.size(), placed.count(u'-'));
}

// The repair ends when its budget is spent: with none, the labels in the way
// stay where the greedy start put them. One that alone holds a crowded
// label's place is moved all the same, on a share of its own.
void TestLabelPlacement::searchKeepsItsBudget()
{
    QCOMPARE(searched({u"AC"_s, u"BD"_s, u"*"_s}, QString(), 0), u"AB-"_s);
    QCOMPARE(searched({u"AC"_s, u"BD"_s, u"*"_s}, QString(), searchBudget), u"CD*"_s);
    QCOMPARE(searched({u"AB"_s, u"A"_s}, QString(), 0), u"BA"_s);
}

void TestLabelPlacement::searchLeavesAHopelessSheet_data()
{
    QTest::addColumn<int>("others"); // labels with one place, all the same
    QTest::addColumn<QString>("placed");
    QTest::newRow("a few crowded: the repair moves one aside") << 10 << u"DCA"_s;
    QTest::newRow("a hundred crowded: it is not tried") << 100 << u"C-A"_s;
}

// Where the first pass leaves far more labels without a place than a repair
// ever settles, the search does not spend its budget on them: they stay
// crowded, with one the repair would have placed by moving another aside.
void TestLabelPlacement::searchLeavesAHopelessSheet()
{
    QFETCH(int, others);
    QFETCH(QString, placed);
    QStringList features{u"CD"_s, u"C"_s};
    for (int i = 0; i < others; ++i)
        features << u"A"_s;
    QCOMPARE(searched(features, QString(), searchBudget).left(3), placed);
}

void TestLabelPlacement::crowdedTakesThePlaceOneLabelHolds_data()
{
    QTest::addColumn<QStringList>("features");
    QTest::addColumn<QString>("placed");
    // The first's one clear place but its first lies further down its list
    // than a label moved aside by a repair looks.
    const QString farOff = u"A"_s + QString(2100, u'B') + u"Z"_s;
    QTest::newRow("a chain's text") << QStringList{farOff, u"~A"_s} << u"ZA"_s;
    QTest::newRow("a tag") << QStringList{farOff, u"A"_s} << u"ZA"_s;
    // Where it has no other clear place, both stand as they stood.
    QTest::newRow("none further down")
        << QStringList{u"A"_s + QString(2100, u'B'), u"~A"_s} << u"A-"_s;
}

// A label crowded where one label alone holds its place: it takes the
// place, and that label moves on down its whole list, on a share of their
// own once the budget is spent (a tag tied out beyond the chain's line level
// with a manhole's span, holding the span's text's places).
void TestLabelPlacement::crowdedTakesThePlaceOneLabelHolds()
{
    QFETCH(QStringList, features);
    QFETCH(QString, placed);
    QCOMPARE(searched(features, u"B"_s, 0), placed);
}

void TestLabelPlacement::conflictTest_data()
{
    QTest::addColumn<double>("apart"); // the second piece's text right of the first's, mm
    QTest::addColumn<int>("kindOfSecond");
    QTest::addColumn<bool>("withLeader"); // the second's leader across the first's text
    QTest::addColumn<bool>("conflict");
    const int tag = int(LabelKind::tag);
    const int tray = int(LabelKind::trayNumber);
    // Texts of different labels a space's width apart, so that no "∅4509"
    // or "M958" can be read.
    QTest::newRow("1 mm apart") << 1.1 << tag << false << false;
    QTest::newRow("touching") << 0.0 << tag << false << true;
    QTest::newRow("less than 1 mm apart") << 0.8 << tag << false << true;
    QTest::newRow("a leader through a text") << 5.0 << tag << true << true;
    // A tray number beside a tag a text height apart: "M1" and "1" read as
    // "M11" a space's width apart.
    QTest::newRow("a tray number 1 mm beside a tag") << 1.1 << tray << false << true;
    QTest::newRow("a tray number a text height beside a tag")
        << labelPaperHeight + 0.1 << tray << false << false;
    // A tray number's leader passes no other line closely.
    QTest::newRow("a tray leader through a text") << 5.0 << tray << true << true;
}

void TestLabelPlacement::conflictTest()
{
    QFETCH(double, apart);
    QFETCH(int, kindOfSecond);
    QFETCH(bool, withLeader);
    QFETCH(bool, conflict);
    Piece a;
    a.texts.push_back(Extents({0, 0, 0}, {8, 5, 0}));
    Piece b;
    b.texts.push_back(Extents({8 + apart, 0, 0}, {16 + apart, 5, 0}));
    const auto kind = LabelKind(kindOfSecond);
    if (withLeader)
        b.lines.push_back({{8 + apart, 2.5, 0},
                           {-4, 2.5, 0},
                           kind == LabelKind::trayNumber ? LineRole::trayLeader : LineRole::leader});
    QCOMPARE(conflicts(a, LabelKind::tag, b, kind), conflict);
    QCOMPARE(conflicts(b, kind, a, LabelKind::tag), conflict);
}

void TestLabelPlacement::sizeKeepsOutOfTheColumnSizesRow_data()
{
    QTest::addColumn<double>("x"); // the second text's middle
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("conflict");
    const int size = int(LabelKind::manholeDiameter);
    const int tag = int(LabelKind::tag);
    // Where the column's text would stand over its line, left empty once
    // that text stands beyond an extension line: a manhole's size there
    // reads as the column's.
    QTest::newRow("a size in the row over the line") << 0.0 << 1.9 << size << true;
    QTest::newRow("a size a row higher") << 0.0 << 4.5 << size << true;
    QTest::newRow("a size above the row") << 0.0 << 6.5 << size << false;
    QTest::newRow("a size under the line") << 0.0 << -2.0 << size << false;
    QTest::newRow("a size beside the line's end") << -10.0 << 1.9 << size << false;
    QTest::newRow("a tag in the row over the line") << 0.0 << 1.9 << tag << false;
}

// The column's size across a skirt's foot, its text moved beyond the right
// extension line: the line from (-5, 0) to (5, 0), the extension lines up
// to the foot at 7.
void TestLabelPlacement::sizeKeepsOutOfTheColumnSizesRow()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, kind);
    QFETCH(bool, conflict);
    Piece column;
    column.texts.push_back(Extents({7, 0.6, 0}, {17, 3.1, 0}));
    column.lines.push_back({{-5, 0, 0}, {5, 0, 0}, LineRole::dimension});
    column.lines.push_back({{-5, -1, 0}, {-5, 7, 0}, LineRole::dimension});
    column.lines.push_back({{5, -1, 0}, {5, 7, 0}, LineRole::dimension});
    Piece other;
    other.texts.push_back(Extents({x - 4, y - 1.25, 0}, {x + 4, y + 1.25, 0}));
    QCOMPARE(conflicts(other, LabelKind(kind), column, LabelKind::columnDiameter), conflict);
    QCOMPARE(conflicts(column, LabelKind::columnDiameter, other, LabelKind(kind)), conflict);
}

void TestLabelPlacement::trayLeaderBesideALine_data()
{
    // The drawing's line from (x0, y) to (x1, y + rise).
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("rise");
    QTest::addColumn<bool>("outline"); // a part's outline, not a dimension's line
    QTest::addColumn<bool>("hard");
    QTest::addColumn<bool>("beside");
    QTest::newRow("beside it at 0.3 mm") << -12.0 << -4.0 << 0.3 << 0.0 << false << false << true;
    QTest::newRow("below it at 0.3 mm") << -12.0 << -4.0 << -0.3 << 0.0 << false << false << true;
    QTest::newRow("at a slant, 0.3 mm off")
        << -12.0 << -4.0 << 0.3 << 0.2 << false << false << true;
    QTest::newRow("beside it at 0.6 mm") << -12.0 << -4.0 << 0.6 << 0.0 << false << false << false;
    QTest::newRow("beside it for 0.8 mm")
        << -12.0 << -11.2 << 0.3 << 0.0 << false << false << false;
    // A part's outline: the leader passes it as it passes the davit.
    QTest::newRow("beside an outline") << -12.0 << -4.0 << 0.3 << 0.0 << true << false << false;
    QTest::newRow("end to end") << 0.3 << 8.0 << 0.0 << 0.0 << false << false << false;
    QTest::newRow("across it") << -8.0 << -8.0 << -3.0 << 6.0 << false << true << false;
    QTest::newRow("on it") << -12.0 << -4.0 << 0.1 << 0.0 << false << true << false;
}

// A tray number's leader, from the wall at (0, 0) out to (-15, 0): a
// dimension's line it runs beside at a shallow angle a little further off
// than it comes to any line reads as drawn on it, and the number stands
// there only where it has no other place; end to end, as from the tray it
// goes on from, it does not.
void TestLabelPlacement::trayLeaderBesideALine()
{
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(double, y);
    QFETCH(double, rise);
    QFETCH(bool, outline);
    QFETCH(bool, hard);
    QFETCH(bool, beside);
    Obstacles obstacles;
    obstacles.addLine({x0, y, 0}, {x1, y + rise, 0},
                      outline ? Obstacles::LineKind::plain : Obstacles::LineKind::dimension);
    obstacles.index();
    Piece number;
    number.texts.push_back(Extents({-19, -1.25, 0}, {-16, 1.25, 0}));
    number.lines.push_back({{0, 0, 0}, {-15, 0, 0}, LineRole::trayLeader});
    const Obstacles::Hits h = obstacles.hits(number, LabelKind::trayNumber, 100);
    QCOMPARE(h.hard > 0, hard);
    QCOMPARE(h.besideLines > 0, beside);
    if (beside)
        QVERIFY(h.penalty() >= costs.acrossPartDimension);
}

void TestLabelPlacement::leaderAcrossADimensionsLine_data()
{
    using Kind = Obstacles::LineKind;
    QTest::addColumn<Kind>("line");
    QTest::addColumn<int>("proper");       // a tag's leader across a dimension line
    QTest::addColumn<int>("partCrossing"); // a tray number's across the davit's
    QTest::newRow("a dimension line") << Kind::dimension << 1 << 0;
    QTest::newRow("an extension line") << Kind::extension << 0 << 0;
    QTest::newRow("the davit's dimension line") << Kind::partDimension << 1 << 1;
    QTest::newRow("the davit's extension line") << Kind::partExtension << 0 << 1;
}

// A leader across another dimension's line reads as tied to that
// dimension, across its extension line as tied to its own part still: the
// davit's dimensions as any other. A tray number's leader passes either of
// the davit's at the part's price.
void TestLabelPlacement::leaderAcrossADimensionsLine()
{
    QFETCH(Obstacles::LineKind, line);
    QFETCH(int, proper);
    QFETCH(int, partCrossing);
    Obstacles obstacles;
    obstacles.addLine({-8, -10, 0}, {-8, 10, 0}, line);
    obstacles.index();
    Piece tag;
    tag.texts.push_back(Extents({-19, -1.25, 0}, {-16, 1.25, 0}));
    tag.lines.push_back({{0, 0, 0}, {-15, 0, 0}, LineRole::leader});
    const Obstacles::Hits t = obstacles.hits(tag, LabelKind::tag, 100);
    QCOMPARE(t.hard, 0);
    QCOMPARE(t.dimensionLinesProper, proper);
    Piece number;
    number.texts.push_back(Extents({-19, -1.25, 0}, {-16, 1.25, 0}));
    number.lines.push_back({{0, 0, 0}, {-15, 0, 0}, LineRole::trayLeader});
    const Obstacles::Hits n = obstacles.hits(number, LabelKind::trayNumber, 100);
    QCOMPARE(n.partDimensions, partCrossing);
    QCOMPARE(n.hard, partCrossing > 0 ? 0 : 1);
}

void TestLabelPlacement::segmentsCloserThanAgrees_data()
{
    QTest::addColumn<double>("spread"); // how far the ends lie about the origin
    QTest::addColumn<double>("dist");
    QTest::newRow("leaders and a tray's reach") << 20.0 << 0.15;
    QTest::newRow("touching, within the metrics") << 2.0 << tolerance;
    QTest::newRow("short segments, wide reach") << 1.0 << 3.0;
    QTest::newRow("model space") << 40000.0 << 150.0;
}

// The quick test of whether two segments come within a distance answers as
// their distance does, whether they cross, run side by side, meet at an end
// or are points.
void TestLabelPlacement::segmentsCloserThanAgrees()
{
    QFETCH(double, spread);
    QFETCH(double, dist);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-spread, spread);
    const auto point = [&] { return cad::Point3{at(random), at(random), 0}; };
    for (int k = 0; k < 20000; ++k) {
        const cad::Point3 a = point(), c = point();
        // Every fourth a point, every fourth parallel to the first.
        const cad::Point3 b = k % 4 == 0 ? a : point();
        const cad::Point3 d = k % 4 == 1 ? c + (b - a) * 0.5 : point();
        QCOMPARE(segmentsCloserThan(a, b, c, d, dist), segmentDistance(a, b, c, d) < dist);
    }
    QVERIFY(!segmentsCloserThan({}, {}, {}, {}, 0.0));
}

void TestLabelPlacement::leaderMeetsEveryLineNearIt_data()
{
    QTest::addColumn<double>("angle"); // of the leader, degrees
    QTest::newRow("level") << 0.0;
    QTest::newRow("shallow") << 8.0;
    QTest::newRow("diagonal") << 45.0;
    QTest::newRow("steep") << 80.0;
    QTest::newRow("upright") << 90.0;
    QTest::newRow("down to the left") << 210.0;
}

// A dimension's text tied out by a slanting leader pays for each line of the
// drawing its leader crosses or comes within the metrics of, another
// dimension's line as a leader's: the counts are those of every line looked
// at in turn, lines through it, ending on it and passing a hair off it among
// them, whatever lines the index passes over.
void TestLabelPlacement::leaderMeetsEveryLineNearIt()
{
    QFETCH(double, angle);
    const double r = angle * std::numbers::pi / 180.0;
    const cad::Point3 from{0, 0, 0}, to{40 * std::cos(r), 40 * std::sin(r), 0};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> along(0, 1), at(-45, 45), step(-3, 3), off(-0.2, 0.2);
    struct Drawn
    {
        cad::Point3 a, b;
        bool dimension;
    };
    std::vector<Drawn> drawn;
    Obstacles obstacles;
    for (int k = 0; k < 3000; ++k) {
        const cad::Point3 v{step(random), step(random), 0};
        cad::Point3 a, b;
        if (k % 3 == 2) {
            a = {at(random), at(random), 0};
            b = a + v;
        } else {
            // Through a point on the leader, or from it, moved a little off.
            a = from + (to - from) * along(random) + cad::Point3{off(random), off(random), 0};
            b = a + v;
            if (k % 3 == 0)
                a = a - v;
        }
        const bool dimension = k % 2 == 0;
        drawn.push_back({a, b, dimension});
        obstacles.addLine(a, b,
                          dimension ? Obstacles::LineKind::dimension : Obstacles::LineKind::plain);
    }
    obstacles.index();
    Piece text;
    text.texts.push_back(Extents(to + cad::Point3{1, 1, 0}, to + cad::Point3{5, 3, 0}));
    text.lines.push_back({from, to, LineRole::leader});
    const Obstacles::Hits h = obstacles.hits(text, LabelKind::chainText,
                                             std::numeric_limits<int>::max());
    int across = 0, near = 0;
    for (const Drawn &d : drawn) {
        if (d.dimension && segmentsCross(from, to, d.a, d.b))
            ++across;
        else
            near += segmentsCloserThan(from, to, d.a, d.b, tolerance) ? 1 : 0;
    }
    QVERIFY(across > 50 && near > 50);
    QCOMPARE(h.dimensionLines, across);
    QCOMPARE(h.crossings, near);
}

void TestLabelPlacement::leadersCross_data()
{
    QTest::addColumn<QPointF>("c");
    QTest::addColumn<QPointF>("d");
    QTest::addColumn<bool>("cross");
    QTest::addColumn<bool>("meet"); // two labels' leaders, which may not even touch
    // The other segment against (0, 0)-(10, 0).
    QTest::newRow("across") << QPointF(5, -5) << QPointF(5, 5) << true << true;
    QTest::newRow("across near an end") << QPointF(9.5, -5) << QPointF(9.5, 5) << true << true;
    QTest::newRow("from the same point") << QPointF(0, 0) << QPointF(5, 5) << false << false;
    QTest::newRow("ending on it") << QPointF(5, 5) << QPointF(5, 0) << false << true;
    QTest::newRow("through its end") << QPointF(0, -5) << QPointF(0.02, 5) << false << true;
    QTest::newRow("short of it") << QPointF(5, 5) << QPointF(5, 0.5) << false << false;
    QTest::newRow("along it") << QPointF(2, 0) << QPointF(8, 0) << false << true;
    QTest::newRow("past its end") << QPointF(11, -5) << QPointF(11, 5) << false << false;
}

// Two segments cross where each passes through the other between its
// ends: leaders drawn from one point, or one ending on another, do not.
// Two labels' leaders cross where they meet at all, unless drawn from one
// point; a dimension's own line only where a leader crosses it.
void TestLabelPlacement::leadersCross()
{
    QFETCH(QPointF, c);
    QFETCH(QPointF, d);
    QFETCH(bool, cross);
    QFETCH(bool, meet);
    const cad::Point3 a{0, 0, 0}, b{10, 0, 0};
    const cad::Point3 p{c.x(), c.y(), 0}, q{d.x(), d.y(), 0};
    QCOMPARE(segmentsCross(a, b, p, q), cross);
    QCOMPARE(segmentsCross(p, q, b, a), cross);
    Piece one, other;
    one.lines.push_back({a, b, LineRole::leader});
    other.lines.push_back({p, q, LineRole::leader});
    QCOMPARE(leaderCrossings(one, other), meet ? 1 : 0);
    QCOMPARE(leaderCrossings(other, one), meet ? 1 : 0);
    other.lines.front().role = LineRole::dimension;
    QCOMPARE(leaderCrossings(one, other), cross ? 1 : 0);
    // Two dimensions' own lines are not leaders: they are not counted.
    one.lines.front().role = LineRole::dimension;
    QCOMPARE(leaderCrossings(one, other), 0);
}

void TestLabelPlacement::searchAvoidsCrossings_data()
{
    QTest::addColumn<bool>("clearPlace"); // the second label has a place off the first's leader
    QTest::addColumn<int>("chosen");
    QTest::newRow("a place without a crossing") << true << 1;
    QTest::newRow("only places across it") << false << 0;
}

// A dimension's text takes a place further down its list rather than one
// whose leader crosses another label's; where every place crosses, it takes
// the cheapest and is not crowded.
void TestLabelPlacement::searchAvoidsCrossings()
{
    QFETCH(bool, clearPlace);
    QFETCH(int, chosen);
    // A call-out's leader from (0, 0) up to its number at (40, 40).
    LeaderFeature first(LabelKind::callout,
                        {{Extents({40, 38, 0}, {44, 42, 0}), cad::Point3{0, 0, 0}}});
    // A text tied from (30, 0): up across the call-out's leader, or right.
    const Extents across({-4, 30, 0}, {0, 34, 0});
    const Extents right = clearPlace ? Extents({50, 0, 0}, {54, 4, 0})
                                     : Extents({10, 22, 0}, {14, 26, 0});
    LeaderFeature second(LabelKind::dimensionText,
                         {{across, cad::Point3{30, 0, 0}}, {right, cad::Point3{30, 0, 0}}});
    Obstacles obstacles;
    obstacles.index();
    const SearchOutcome out = searchPlacement({&first, &second}, obstacles, searchBudget);
    QVERIFY(out.crowded.empty());
    QCOMPARE(out.chosen[0], std::size_t(0));
    QCOMPARE(out.chosen[1], std::size_t(chosen));
}

void TestLabelPlacement::textsKeepOffOtherDimensionsLines_data()
{
    QTest::addColumn<LabelKind>("kind");
    QTest::addColumn<int>("chosen");
    QTest::newRow("a text of the height chain") << LabelKind::chainText << 1;
    QTest::newRow("a dimension's text") << LabelKind::dimensionText << 1;
    QTest::newRow("the column's diameter") << LabelKind::columnDiameter << 1;
    // Its leader across a line weighs once every label stands, more than a
    // rank: it moves too.
    QTest::newRow("a manhole's size") << LabelKind::manholeDiameter << 1;
    // A tag's tie weighs then too, less than a rank: it stays.
    QTest::newRow("a tag") << LabelKind::tag << 0;
}

// A dimension's text tied from its line across another dimension's line
// reads as that dimension's: it takes the place a rank down its list whose
// leader crosses none (the column's diameter as the other dimensions'
// texts).
void TestLabelPlacement::textsKeepOffOtherDimensionsLines()
{
    QFETCH(LabelKind, kind);
    QFETCH(int, chosen);
    // Another dimension's line, upright at x = 20; the text tied from
    // (0, 0) to beyond it, or to this side of it a rank down.
    Obstacles obstacles;
    obstacles.addLine({20, -50, 0}, {20, 50, 0}, Obstacles::LineKind::dimension);
    obstacles.index();
    LeaderFeature text(kind, {{Extents({30, 2, 0}, {40, 5, 0}), cad::Point3{0, 0, 0}},
                              {Extents({5, 2, 0}, {15, 5, 0}), cad::Point3{0, 0, 0}}});
    const SearchOutcome out = searchPlacement({&text}, obstacles, searchBudget);
    QVERIFY(out.crowded.empty());
    QCOMPARE(out.chosen[0], std::size_t(chosen));
}

// A call-out placed first takes the place a dimension's text would stand
// in, which then stands off it with its leader across the call-out's. Alone
// neither has a better place (the call-out's other leader crosses the text's
// leader too); together the text takes its own place and the call-out its
// other, and nothing crosses.
void TestLabelPlacement::searchUncrossesAPair()
{
    // The call-out from (0, 0): up to its number at (42, 40), or down.
    const Extents up({40, 38, 0}, {44, 42, 0});
    LeaderFeature callout(LabelKind::callout,
                          {{up, cad::Point3{0, 0, 0}},
                           {Extents({40, -42, 0}, {44, -38, 0}), cad::Point3{0, 0, 0}}});
    // The text on the call-out's number, or tied from (10, -20) up across
    // both of the call-out's leaders.
    LeaderFeature text(LabelKind::dimensionText,
                       {{moved(up, {1, 1, 0}), up.center() + cad::Point3{1, 1, 0}},
                        {Extents({8, 18, 0}, {12, 22, 0}), cad::Point3{10, -20, 0}}});
    Obstacles obstacles;
    obstacles.index();
    const SearchOutcome out = searchPlacement({&callout, &text}, obstacles, searchBudget);
    QVERIFY(out.crowded.empty());
    QCOMPARE(out.chosen[0], std::size_t(1));
    QCOMPARE(out.chosen[1], std::size_t(0));
}

void TestLabelPlacement::searchMovesALabelOffACrossing_data()
{
    QTest::addColumn<bool>("reads");    // the text's place reads as another's instead
    QTest::addColumn<int>("otherRank"); // of the tag's free place
    QTest::addColumn<int>("textAt");
    QTest::addColumn<int>("tagAt");
    QTest::newRow("the tag moves on a rank") << false << 1 << 1 << 1;
    QTest::newRow("moving it costs more than the crossings") << false << 5 << 0 << 0;
    QTest::newRow("a place that reads as another's") << true << 1 << 1 << 1;
}

// A tag placed first stands where a dimension's text would be clear of the
// call-outs' leaders, and the text is tied across both (or stands where it
// reads as another part's, a late cost of two crossings). The text takes
// that place and the tag moves on where the two cost less together, the
// crossings counted; where the tag's other place costs more than the
// crossings, both stay.
void TestLabelPlacement::searchMovesALabelOffACrossing()
{
    QFETCH(bool, reads);
    QFETCH(int, otherRank);
    QFETCH(int, textAt);
    QFETCH(int, tagAt);
    // Two call-outs' leaders from (0, 0) and (0, -6) up to their numbers.
    LeaderFeature upper(LabelKind::callout,
                        {{Extents({40, 38, 0}, {44, 42, 0}), cad::Point3{0, 0, 0}}});
    LeaderFeature lower(LabelKind::callout,
                        {{Extents({40, 28, 0}, {44, 32, 0}), cad::Point3{0, -6, 0}}});
    const Extents free({50, 0, 0}, {54, 4, 0});
    // The tag at the text's free place, else at a place otherRank ranks
    // down its list, those between taken by the drawing.
    Obstacles obstacles;
    std::vector<LeaderFeature::Place> tagPlaces{{free, {}}};
    for (int k = 1; k < otherRank; ++k) {
        const Extents taken({100.0 + 10 * k, 0, 0}, {104.0 + 10 * k, 4, 0});
        obstacles.addText(taken);
        tagPlaces.push_back({taken, {}});
    }
    tagPlaces.push_back({Extents({50, 12, 0}, {54, 16, 0}), {}});
    LeaderFeature tag(LabelKind::tag, tagPlaces);
    // The text tied from (30, 0) up across both leaders, or at the free
    // place.
    const LeaderFeature::Place first = reads
                                           ? LeaderFeature::Place{Extents({-4, 30, 0}, {0, 34, 0}),
                                                                  {},
                                                                  2 * costs.leaderCrossing}
                                           : LeaderFeature::Place{Extents({-4, 30, 0}, {0, 34, 0}),
                                                                  cad::Point3{30, 0, 0}};
    LeaderFeature text(LabelKind::dimensionText, {first, {free, {}}});
    obstacles.index();
    const SearchOutcome out = searchPlacement({&upper, &lower, &tag, &text}, obstacles,
                                              searchBudget);
    QVERIFY(out.crowded.empty());
    QCOMPARE(out.chosen[3], std::size_t(textAt));
    QCOMPARE(out.chosen[2], std::size_t(tagAt == 0 ? 0 : otherRank));
    // Laid out for its verdict alone (the data check's), every label stands
    // clear as well, where the first passes left it: none is placed again
    // off its crossing.
    const SearchOutcome verdict = searchPlacement({&upper, &lower, &tag, &text}, obstacles,
                                                  searchBudget, PlacementFor::verdict);
    QCOMPARE(verdict.crowded, out.crowded);
    QCOMPARE(verdict.chosen[3], std::size_t(0));
    QCOMPARE(verdict.chosen[2], std::size_t(0));
    QVERIFY(verdict.tests <= out.tests);
}

void TestLabelPlacement::searchLooksFarForAPlaceOffCrossings_data()
{
    QTest::addColumn<bool>("bordered"); // the frame's border runs above the leaders' feet
    QTest::addColumn<int>("numberAt");  // the call-out's number, where its leader ends
    QTest::addColumn<double>("step");   // what each place down the list costs more
    QTest::addColumn<int>("textAt");
    QTest::newRow("far down its list") << false << 300 << 1.0 << 303;
    QTest::newRow("not where its leader passes the border") << true << 300 << 1.0 << 0;
    QTest::newRow("past where the first passes look") << false << 2500 << 0.5 << 2503;
}

// A dimension's text whose every place for 300 (or 2500) places down its
// list has its leader across a call-out's: once all labels stand, it is
// placed again at the first place that crosses nothing, further down the
// list than the first passes look (as far as the list's costs stay below
// the crossing's), where all of it stands inside the frame's
// border (a leader past it would take the drawing past the frame); the
// data check's layout leaves it where the first passes put it.
void TestLabelPlacement::searchLooksFarForAPlaceOffCrossings()
{
    QFETCH(bool, bordered);
    QFETCH(int, numberAt);
    QFETCH(double, step);
    QFETCH(int, textAt);
    // The call-out's leader from (0, 10) along to its number at x = numberAt.
    const double x = numberAt;
    LeaderFeature callout(LabelKind::callout,
                          {{Extents({x, 8, 0}, {x + 4, 12, 0}), cad::Point3{0, 10, 0}}});
    // Place i: the text at x = i above the leader, tied from below it.
    std::vector<LeaderFeature::Place> places;
    for (int i = 0; i < numberAt + 100; ++i)
        places.push_back(
            {Extents({double(i), 20, 0}, {i + 2.0, 22, 0}), cad::Point3{i + 1.0, 0, 0}});
    LeaderFeature text(LabelKind::dimensionText, places, step);
    Obstacles obstacles;
    if (bordered)
        obstacles.setArea({Extents({-10, 5, 0}, {500, 100, 0}), {}});
    obstacles.index();
    const SearchOutcome out = searchPlacement({&callout, &text}, obstacles, searchBudget);
    QVERIFY(out.crowded.empty());
    QCOMPARE(out.chosen[1], std::size_t(textAt));
    const SearchOutcome verdict = searchPlacement({&callout, &text}, obstacles, searchBudget,
                                                  PlacementFor::verdict);
    QCOMPARE(verdict.chosen[1], std::size_t(0));
}

void TestLabelPlacement::searchMovesAnArrowOffACrossing_data()
{
    QTest::addColumn<double>("otherArrow"); // the arrow's other place, up from the first
    QTest::addColumn<bool>("tagMayMove");   // the tag has a second place
    QTest::addColumn<bool>("trayNumber");   // the label crossed is a tray number, not a tag
    QTest::addColumn<int>("arrowAt");
    QTest::addColumn<int>("tagAt");
    QTest::newRow("the arrow's other place clears the tag's leader")
        << 30.0 << false << false << 1 << 0;
    QTest::newRow("it clears it once the tag moves") << 14.0 << true << false << 1 << 1;
    QTest::newRow("it crosses the leader as well") << 3.0 << false << false << 0 << 0;
    // A tray number is never placed again for another label's crossing.
    QTest::newRow("it clears a tray number's leader") << 30.0 << false << true << 1 << 0;
}

// A tag placed after a call-out is tied to its part across the call-out's
// leader. Where the call-out's arrow has another place from which its leader
// passes clear of the tag's (the tag moving where it must), the arrow moves
// there once every label stands; laid out for its verdict alone, the sheet
// keeps the arrows as drawn.
void TestLabelPlacement::searchMovesAnArrowOffACrossing()
{
    QFETCH(double, otherArrow);
    QFETCH(bool, tagMayMove);
    QFETCH(bool, trayNumber);
    QFETCH(int, arrowAt);
    QFETCH(int, tagAt);
    ArrowFeature callout(Extents({40, 38, 0}, {44, 42, 0}),
                         {cad::Point3{0, 0, 0}, cad::Point3{0, otherArrow, 0}});
    // The tag above the call-out's leader, tied from below it; or, a rank
    // down, further right, still above the leader from the first place.
    std::vector<LeaderFeature::Place> tagPlaces{
        {Extents({14, 20, 0}, {18, 24, 0}), cad::Point3{10, -1, 0}}};
    if (tagMayMove)
        tagPlaces.push_back({Extents({24, 26, 0}, {28, 28.5, 0}), cad::Point3{10, -1, 0}});
    LeaderFeature tag(trayNumber ? LabelKind::trayNumber : LabelKind::tag, tagPlaces);
    Obstacles obstacles;
    obstacles.index();
    const SearchOutcome out = searchPlacement({&callout, &tag}, obstacles, searchBudget);
    QVERIFY(out.crowded.empty());
    QCOMPARE(out.chosen[0], std::size_t(arrowAt));
    QCOMPARE(out.chosen[1], std::size_t(tagAt));
    const SearchOutcome verdict = searchPlacement({&callout, &tag}, obstacles, searchBudget,
                                                  PlacementFor::verdict);
    QVERIFY(verdict.crowded.empty());
    QCOMPARE(verdict.chosen[0], std::size_t(0));
}

// A call-out given other places for its arrow offers them as variants of
// each of its places: the arrow there with its head, the number where the
// place has it, the tips' spacing kept from the other call-outs' arrows; the
// drawing takes the arrow there.
// A dimension's text whose place beside its line a call-out's leader holds
// stands tied across another dimension's line, its leader across the
// call-out's. Once every label stands, the call-out keeps its number and
// takes its arrow to its other place on its part, and the text then takes
// its place beside its line (the head's call-out beside the top of the
// chain, the head's height text above the chain's end).
void TestLabelPlacement::arrowMovesForATextAcrossADimensionLine()
{
    ArrowFeature callout(Extents({40, 38, 0}, {44, 42, 0}),
                         {cad::Point3{0, 0, 0}, cad::Point3{0, 30, 0}});
    // Where the leader from the first arrow runs through it; or across the
    // line at x = 30, a rank down.
    LeaderFeature text(LabelKind::dimensionText,
                       {{Extents({18, 16, 0}, {24, 20, 0}), cad::Point3{10, 18, 0}},
                        {Extents({50, 16, 0}, {56, 20, 0}), cad::Point3{10, 18, 0}}});
    Obstacles obstacles;
    obstacles.addLine({30, 0, 0}, {30, 25, 0}, Obstacles::LineKind::dimension);
    obstacles.index();
    const SearchOutcome out = searchPlacement({&callout, &text}, obstacles, searchBudget);
    QVERIFY(out.crowded.empty());
    QCOMPARE(out.chosen[1], std::size_t(0));
    QCOMPARE(out.chosen[0], std::size_t(1));
}

void TestLabelPlacement::calloutCarriesItsArrowToItsOtherPlaces()
{
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    const auto callout = [&](cad::Point3 arrow, cad::Point3 number, const QString &text) {
        cad::MLeader *m = ms.addMLeader(arrow, number);
        m->setTextString(text);
        m->setTextHeight(labelPaperHeight);
        m->setDoglegLength(1.6);
        m->setArrowSize(1.0);
        return m;
    };
    cad::MLeader *heads = callout({10, 0, 0}, {50, 20, 0}, u"5"_s);
    callout({10, -4, 0}, {50, -20, 0}, u"11"_s);
    // Up 3 mm, where the other arrow stands 7 mm off, and down 1 mm, 3 mm
    // from it.
    sheet.ctx.calloutTipPlaces.insert(heads, {{-1, 3, 0}, {0, -1, 0}});
    const LabelSet set = collectLabels(sheet.ctx, {});
    std::vector<Feature *> callouts;
    for (const auto &f : set.features)
        if (f->kind() == LabelKind::callout)
            callouts.push_back(f.get());
    QCOMPARE(int(callouts.size()), 2);
    Feature *five = callouts[0]->name() == u"5"_s ? callouts[0] : callouts[1];
    Feature *eleven = five == callouts[0] ? callouts[1] : callouts[0];
    QVERIFY(eleven->variants(0).empty());
    const std::vector<std::size_t> other = five->variants(0);
    QCOMPARE(int(other.size()), 2);
    const Candidate drawn = five->candidate(0);
    const Candidate up = five->candidate(other[0]);
    const Candidate down = five->candidate(other[1]);
    QVERIFY(!drawn.piece.tipMoved);
    QVERIFY(up.piece.tipMoved);
    QCOMPARE(up.piece.tip, cad::Point3(9, 3, 0));
    QVERIFY(up.cost > drawn.cost);
    // The number stays where the place has it; the leader and the
    // arrowhead start at the arrow's new place.
    QCOMPARE(up.piece.texts.front().min(), drawn.piece.texts.front().min());
    QCOMPARE(up.piece.texts.front().max(), drawn.piece.texts.front().max());
    QCOMPARE(up.piece.lines.front().a, cad::Point3(9, 3, 0));
    const bool headThere = std::any_of(up.piece.lines.begin(), up.piece.lines.end(),
                                       [&up](const Line &l) {
                                           return l.a == cad::Point3(9, 3, 0)
                                                  && !(l.b == up.piece.lines.front().b);
                                       });
    QVERIFY(headThere);
    // Up it keeps the tips' spacing from 11's arrow; down it stands too near.
    const Candidate other11 = eleven->candidate(0);
    QVERIFY(!conflicts(up.piece, LabelKind::callout, other11.piece, LabelKind::callout));
    QVERIFY(conflicts(down.piece, LabelKind::callout, other11.piece, LabelKind::callout));
    // Where the drawing keeps it, its arrow stays drawn where it was.
    QVERIFY(!conflicts(drawn.piece, LabelKind::callout, other11.piece, LabelKind::callout));
    five->apply(other[0], ms);
    QCOMPARE(heads->arrowPoint(), cad::Point3(9, 3, 0));
    QCOMPARE(heads->landingPoint(), cad::Point3(50, 20, 0));
}

// A call-out whose number finds no place near its own (lines 2 mm apart
// all round it, further than its near places reach) stands at a far place
// clear of the drawing there too: beyond the lines' ends.
void TestLabelPlacement::calloutFarPlaceKeepsOffTheDrawing()
{
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    cad::MLeader *m = ms.addMLeader({10, 0, 0}, {50, 0, 0});
    m->setTextString(u"15"_s);
    m->setTextHeight(labelPaperHeight);
    m->setDoglegLength(1.6);
    m->setArrowSize(1.0);
    const double left = -40, right = 140, low = -90, high = 90;
    for (double y = low; y <= high; y += 2)
        ms.addLine({left, y, 0}, {right, y, 0})->setLayer(drawtest::outline());
    placeLabels(sheet.ctx, {});
    QVERIFY2(sheet.ctx.crowdedLabels.isEmpty(), qPrintable(sheet.ctx.crowdedLabels.join(u',')));
    const Extents number = m->textExtents(m->textOnRight());
    QVERIFY2(number.min().x > right || number.max().x < left || number.min().y > high
                 || number.max().y < low,
             qPrintable(u"%1, %2"_s.arg(number.min().x).arg(number.min().y)));
}

void TestLabelPlacement::searchKeepsLeadersOffTags_data()
{
    QTest::addColumn<double>("nearGap");  // from the leader's end to the tag's cheaper place
    QTest::addColumn<double>("otherGap"); // and to its other place
    QTest::addColumn<int>("chosen");
    QTest::newRow("the leader ends at the cheaper place") << 0.5 << 8.0 << 1;
    QTest::newRow("it ends 2 mm off it") << 2.0 << 8.0 << 0;
    QTest::newRow("it ends at both") << 0.5 << 1.0 << 0;
}

// A tag beside which another label's leader ends reads as tied by it: the
// tag takes a place further down its list where one is clear of the end,
// and where none is, keeps its cheapest, not crowded.
void TestLabelPlacement::searchKeepsLeadersOffTags()
{
    QFETCH(double, nearGap);
    QFETCH(double, otherGap);
    QFETCH(int, chosen);
    // A call-out's leader from its arrow at (0, 0) up to its number.
    LeaderFeature callout(LabelKind::callout,
                          {{Extents({40, 38, 0}, {44, 42, 0}), cad::Point3{0, 0, 0}}});
    // The tag left of the arrow, level with it, or lower down.
    LeaderFeature tag(LabelKind::tag, {{Extents({-nearGap - 6, -2, 0}, {-nearGap, 2, 0}), {}},
                                       {Extents({-6, -otherGap - 4, 0}, {0, -otherGap, 0}), {}}});
    Obstacles obstacles;
    obstacles.index();
    const SearchOutcome out = searchPlacement({&callout, &tag}, obstacles, searchBudget);
    QVERIFY(out.crowded.empty());
    QCOMPARE(out.chosen[1], std::size_t(chosen));
}

void TestLabelPlacement::calloutsKeepTheirArrowsOrder_data()
{
    QTest::addColumn<bool>("drawnCrossed"); // the lower arrow's number drawn above the other
    QTest::newRow("drawn in order") << false;
    QTest::newRow("drawn crossed") << true;
}

// Call-outs of one side stand in the order of their arrows, the higher
// arrow's number above, whatever order they were drawn in: their leaders do
// not cross.
void TestLabelPlacement::calloutsKeepTheirArrowsOrder()
{
    QFETCH(bool, drawnCrossed);
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    const double high = drawnCrossed ? -25 : -5;
    const auto callout = [&](cad::Point3 arrow, double number, const QString &text) {
        cad::MLeader *m = ms.addMLeader(arrow, {50, number, 0});
        m->setTextString(text);
        m->setTextHeight(labelPaperHeight);
        m->setDoglegLength(1.6);
        m->setArrowSize(1.0);
        return m;
    };
    cad::MLeader *upper = callout({10, -10, 0}, high, u"15"_s);
    cad::MLeader *lower = callout({10, -30, 0}, -30 - high, u"2"_s);

    placeLabels(sheet.ctx, {});
    QVERIFY2(sheet.ctx.crowdedLabels.isEmpty(), qPrintable(sheet.ctx.crowdedLabels.join(u',')));
    QVERIFY(upper->landingPoint().y > lower->landingPoint().y);
    const auto &a = upper->vertices();
    const auto &b = lower->vertices();
    for (std::size_t i = 1; i < a.size(); ++i)
        for (std::size_t k = 1; k < b.size(); ++k)
            QVERIFY(!segmentsCross(a[i - 1], a[i], b[k - 1], b[k]));
}

void TestLabelPlacement::sceneSortsTheDrawing()
{
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    // What the drawing records: the manhole with its tag, the tray's number.
    TaggedPart manhole;
    manhole.tag = label(ms, {0, 0, 0}, u"M1"_s);
    sheet.ctx.trayNumbers << label(ms, {20, 0, 0}, u"12"_s);
    cad::MText *frameText = label(ms, {40, 0, 0}, u"N1"_s);
    label(ms, {60, 0, 0}, u"说明"_s); // a text, not a label
    label(ms, {80, 0, 0}, u"N3"_s);   // reads as a tag, yet names no part drawn
    manhole.circle = ms.addCircle({0, -30, 0}, 9);
    manhole.circle->setLayer(drawtest::outline());
    sheet.ctx.parts << manhole;
    ms.addMLeader({0, -60, 0}, {30, -50, 0});
    TrayPass tray;
    tray.N = 12;
    sheet.ctx.heights.trays.assign(12, tray);

    const LabelSet set = collectLabels(sheet.ctx, {frameText});
    QMap<LabelKind, int> kinds;
    for (const auto &f : set.features)
        ++kinds[f->kind()];
    // The tag beside its manhole, the tray's number, the call-out; not the
    // frame's text, the note, nor a text that names no part.
    QCOMPARE(kinds.value(LabelKind::tag), 1);
    QCOMPARE(kinds.value(LabelKind::trayNumber), 1);
    QCOMPARE(kinds.value(LabelKind::callout), 1);
    QCOMPARE(int(set.features.size()), 3);
    QCOMPARE(int(set.facts.parts.size()), 1);
    QCOMPARE(set.facts.parts.front().radius, 9.0);
}

void TestLabelPlacement::tagClearOfWhatItStoodOn_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a text over it") << u"text"_s;
    QTest::newRow("a line through it") << u"line"_s;
    QTest::newRow("nothing") << QString();
}

// A manhole's tag right of its circle where that is free, else at the
// nearest place still beside the manhole, clear of what took its place.
void TestLabelPlacement::tagClearOfWhatItStoodOn()
{
    QFETCH(QString, obstacle);
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    const cad::Point3 centre{0, 0, 0};
    constexpr double radius = 6;
    TaggedPart manhole;
    manhole.circle = ms.addCircle(centre, radius);
    manhole.circle->setLayer(drawtest::outline());
    cad::MText *tag = label(ms, {radius + 1, -1, 0}, u"M1"_s);
    manhole.tag = tag;
    sheet.ctx.parts << manhole;
    const Extents preferred = [&] {
        // Right of the circle just below its centre line.
        const Extents box = readerBox(*tag);
        return moved(box, {radius + labelGap - box.min().x, -labelGap - box.max().y, 0});
    }();
    cad::MText *text = nullptr;
    if (obstacle == u"text")
        text = label(ms, preferred.min() + cad::Point3{1, 1, 0}, u"说明"_s);
    else if (obstacle == u"line")
        ms.addLine({radius, preferred.center().y, 0}, {40, preferred.center().y, 0})
            ->setLayer(drawtest::outline());

    placeLabels(sheet.ctx, {});
    QVERIFY(sheet.ctx.crowdedLabels.isEmpty());
    const Extents box = readerBox(*tag);
    const Part circle{u"M1"_s, centre, radius, {}, 0};
    QVERIFY2(distanceToPart(box, circle) <= besideReach,
             qPrintable(QString::number(distanceToPart(box, circle))));
    QVERIFY(!meetsDisc(centre, radius, box));
    if (obstacle.isEmpty())
        QVERIFY(cad::distance2(box.center(), preferred.center()) < 0.5);
    if (text)
        QVERIFY(gap(box, readerBox(*text)) >= clearances.textGap - tolerance);
    if (obstacle == u"line")
        QVERIFY(!crosses({radius, preferred.center().y, 0}, {40, preferred.center().y, 0}, box));
}

// A call-out's leader across the middle text of a chain: the text moves off
// it along or beside its line, tied to its span by a leader through no other
// text, or the call-out's number goes where its leader misses the text.
void TestLabelPlacement::chainTextOffACallout()
{
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    DrawingContext &ctx = sheet.ctx;
    // A chain 25 mm a span, its line at x = 20, its texts left of it.
    for (int i = 0; i < 3; ++i) {
        cad::Dimension *d = ms.addDimAligned({0, -25.0 * i, 0}, {0, -25.0 * (i + 1), 0}, {20, 0, 0});
        d->setLayer(drawtest::dims());
        ctx.heightChain << d;
    }
    cad::Dimension &middle = *ctx.heightChain[1];
    const Extents text = cad::readerDimensionTextBox(middle);
    cad::MLeader *callout = ms.addMLeader({2, text.center().y, 0}, {40, text.center().y, 0});
    callout->setTextString(u"13"_s);

    placeLabels(ctx, {});
    QVERIFY(ctx.crowdedChain.isEmpty());
    QVERIFY(ctx.crowdedLabels.isEmpty());
    const cad::DimensionGeometry g = middle.geometry();
    const Extents box = cad::readerDimensionTextBox(middle);
    const auto &vs = callout->vertices();
    for (std::size_t k = 1; k < vs.size(); ++k)
        QVERIFY(!crosses(vs[k - 1], vs[k], box));
    for (const int other : {0, 2}) {
        const cad::Dimension &o = *ctx.heightChain[other];
        QVERIFY(gap(box, cad::readerDimensionTextBox(o)) >= clearances.textGap - tolerance);
        if (g.hasTextLeader)
            QVERIFY(!crosses(g.textLeader[0], g.textLeader[1], cad::readerDimensionTextBox(o)));
    }
}

void TestLabelPlacement::chainTextBeyondTheChainsEnd_data()
{
    QTest::addColumn<int>("span");      // of the chain's three, from the top
    QTest::addColumn<bool>("tooShort"); // 3 mm, else 25 mm with lines across it every 2 mm
    QTest::addColumn<int>("beyond");    // the end its text stands beyond: 1 above, -1 below, 0 none
    QTest::newRow("the top span") << 0 << true << 1;
    QTest::newRow("the bottom span") << 2 << true << -1;
    QTest::newRow("a span between two others") << 1 << true << 0;
    // A text its span holds is tied to it from further off.
    QTest::newRow("the top span, long enough") << 0 << false << 0;
}

// A span of the chain too short for its text, the overall height's line
// beside the chain, its extension lines at the chain's ends: at an end of
// the chain the text stands just beyond it with no leader, as a dimension
// whose text has no room beside it reads, its leader across no other
// dimension's line. Between two spans it is tied to its own (beyond its
// end it would read as the neighbour's), as is the text of an end span
// long enough for it whose places beside its line are taken.
void TestLabelPlacement::chainTextBeyondTheChainsEnd()
{
    QFETCH(int, span);
    QFETCH(bool, tooShort);
    QFETCH(int, beyond);
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    DrawingContext &ctx = sheet.ctx;
    // The chain's line at x = 20, its spans 25 mm but the short one, 3 mm.
    double y = 0;
    for (int i = 0; i < 3; ++i) {
        const double length = i == span && tooShort ? 3.0 : 25.0;
        if (i == span && !tooShort)
            for (double across = y - 2.0; across > y - length; across -= 2.0)
                outline(ms, {0, across, 0}, {40, across, 0});
        cad::Dimension *d = ms.addDimAligned({0, y, 0}, {0, y - length, 0}, {20, 0, 0});
        d->setLayer(drawtest::dims());
        ctx.heightChain << d;
        y -= length;
    }
    cad::Dimension *overall = ms.addDimAligned({0, 0, 0}, {0, y, 0}, {28, 0, 0});
    overall->setLayer(drawtest::dims());

    placeLabels(ctx, {});
    QVERIFY(ctx.crowdedChain.isEmpty());
    const cad::Dimension &d = *ctx.heightChain[span];
    const cad::DimensionGeometry g = d.geometry();
    const double top = std::max(g.foot1.y, g.foot2.y), bottom = std::min(g.foot1.y, g.foot2.y);
    const Extents box = cad::dimensionTextBox(d);
    if (beyond != 0) {
        QVERIFY(!g.hasTextLeader);
        const double off = beyond > 0 ? box.min().y - top : bottom - box.max().y;
        QVERIFY2(off >= 0 && off <= g.textHeight, qPrintable(QString::number(off)));
    } else {
        QVERIFY(g.hasTextLeader);
    }
    // (The long span's text, its span striped, has only places that cross.)
    if (g.hasTextLeader && tooShort) {
        const cad::DimensionGeometry o = overall->geometry();
        o.forEachLine([&](cad::Point3 a, cad::Point3 b) {
            QVERIFY(!segmentsCross(g.textLeader[0], g.textLeader[1], a, b));
        });
    }
}

void TestLabelPlacement::trayNumbersByRule_data()
{
    // Trays from the top down in a shell 16 mm wide on the sheet; the
    // numbers start in their spaces, right of the axis.
    QTest::addColumn<int>("trays");
    QTest::addColumn<double>("pitch");     // between trays, sheet mm
    QTest::addColumn<bool>("spacesTaken"); // a line across every tray space
    QTest::addColumn<int>("outside");      // numbers beside the shell; -1: named as crowded
    QTest::newRow("room in every space") << 4 << 8.0 << false << 0;
    // Tray 1's space is the top space, taller: its number stays inside.
    QTest::newRow("every space taken, trays far apart") << 4 << 8.0 << true << 3;
    QTest::newRow("trays closer than a number is high") << 12 << 2.0 << true << 11;
    QTest::newRow("five columns only just") << 12 << 1.1 << true << 11;
    // Five columns would stand, but the leaders between their numbers less
    // than a quarter of a millimetre apart.
    QTest::newRow("leaders too close between five columns") << 12 << 1.0 << true << -1;
    QTest::newRow("closer than five columns can stand") << 12 << 0.9 << true << -1;
}

// Each number in its own space, or beside the shell level with its line,
// all on one side, each tied to its tray by a leader that meets nothing, as
// the checkers read the sheet; where the trays stand closer than five columns
// of numbers, the numbers are named.
void TestLabelPlacement::trayNumbersByRule()
{
    QFETCH(int, trays);
    QFETCH(double, pitch);
    QFETCH(bool, spacesTaken);
    QFETCH(int, outside);
    Sheet sheet;
    DrawingContext &ctx = sheet.ctx;
    const TraysInShell shell = traysInShell(ctx, trays, pitch, spacesTaken);

    placeLabels(ctx, {});
    if (outside < 0) {
        QVERIFY(!ctx.crowdedTrayNumbers.isEmpty());
        return;
    }
    QVERIFY2(ctx.crowdedTrayNumbers.isEmpty(), qPrintable(ctx.crowdedTrayNumbers.join(u' ')));
    kolmira::test::TrayNumberRules rules = shell.rules;
    rules.height = labelPaperHeight;
    rules.textLayer = drawtest::texts();
    const QStringList findings = kolmira::test::trayNumberFindings(sheet.ms, rules);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    int beside = 0;
    for (const cad::MText *t : shell.numbers)
        beside += readerBox(*t).max().x < -shell.wall ? 1 : 0;
    QCOMPARE(beside, outside);
}

// The davit's dimension close beside the shell where the numbers of the
// top trays would stand: their leaders would cross its line, so they stand
// on the other side, each tied to its tray by a leader that crosses nothing.
void TestLabelPlacement::trayNumbersClearTheDavitsDimension()
{
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    DrawingContext &ctx = sheet.ctx;
    constexpr int trays = 4;
    constexpr double pitch = 8.0;
    const TraysInShell shell = traysInShell(ctx, trays, pitch, true);
    const double wall = shell.wall, top = shell.top;
    const double bottom = top - trays * pitch;
    cad::Dimension *davit = ms.addDimAligned({-wall - 1, top + 4, 0}, {-wall - 1, bottom, 0},
                                             {-wall - 1.5, (top + bottom) / 2, 0});
    davit->setLayer(drawtest::dims());
    ctx.davit.insert(davit);

    placeLabels(ctx, {});
    QVERIFY2(ctx.crowdedTrayNumbers.isEmpty(), qPrintable(ctx.crowdedTrayNumbers.join(u' ')));
    const cad::DimensionGeometry g = davit->geometry();
    for (const cad::Entity *e : ms.entities())
        if (const auto *l = e->as<cad::Line>(); l && l->layer() == drawtest::texts())
            QVERIFY2(!segmentsCross(l->startPoint(), l->endPoint(), g.foot1, g.foot2),
                     qPrintable(u"a leader from (%1, %2) across the davit's dimension line"_s
                                    .arg(l->startPoint().x)
                                    .arg(l->startPoint().y)));
    int right = 0;
    for (const cad::MText *t : shell.numbers)
        right += readerBox(*t).min().x > wall ? 1 : 0;
    QCOMPARE(right, trays - 1);
}

// A nozzle's tag with no free place beside the flange is tied to it; the
// call-out's arrow takes the face's middle, and the tie ends at the face's
// end, clear of the call-out's leader.
void TestLabelPlacement::tagTiedBesideACallout()
{
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    const cad::Point3 top{10, 1, 0}, bottom{10, -1, 0};
    sheet.ctx.parts << flangeAt(ms, 0, u"N2"_s);
    // Lines across every place beside it, and a note below: it is tied from
    // above, where the call-out's leader rises.
    for (int k = -4; k <= 4; ++k)
        outline(ms, {-30, 2.0 * k + 1.5, 0}, {30, 2.0 * k + 1.5, 0});
    cad::MText *note = label(ms, {-30, -9, 0}, u"说明"_s);
    note->setHeight(25);
    note->setWidth(60);
    cad::MLeader *callout = ms.addMLeader({9.7, 0, 0}, {40, 14, 0});
    callout->setTextString(u"13"_s);
    callout->setTextHeight(labelPaperHeight);
    callout->setDoglegLength(1.6);
    callout->setArrowSize(1.0);
    QSet<const cad::Entity *> drawn;
    for (const cad::Entity *e : ms.entities())
        drawn.insert(e);

    placeLabels(sheet.ctx, {});
    QVERIFY2(sheet.ctx.crowdedLabels.isEmpty(), qPrintable(sheet.ctx.crowdedLabels.join(u',')));
    std::vector<const cad::Line *> ties;
    for (const cad::Entity *e : ms.entities())
        if (const auto *l = e->as<cad::Line>(); l && !drawn.contains(e))
            ties.push_back(l);
    QCOMPARE(int(ties.size()), 1);
    const cad::Line &tie = *ties.front();
    const auto atAnEnd = [&](cad::Point3 p) {
        return cad::distance2(p, top) < 1e-6 || cad::distance2(p, bottom) < 1e-6;
    };
    QVERIFY(atAnEnd(tie.startPoint()) || atAnEnd(tie.endPoint()));
    // Nor does it end on the call-out's leader, where a reader sees the two
    // cross.
    const auto &vs = callout->vertices();
    for (std::size_t k = 1; k < vs.size(); ++k)
        QVERIFY(segmentDistance(vs[k - 1], vs[k], tie.startPoint(), tie.endPoint()) > 0.5);
}

void TestLabelPlacement::tagTiedNearerItsOwnPart_data()
{
    QTest::addColumn<bool>("otherAbove"); // another nozzle's flange over the tag's nearest tie
    QTest::newRow("nothing above") << false;
    QTest::newRow("another nozzle above") << true;
}

// A tag with no place beside its nozzle is tied from the nearest place
// clear of the drawing; where that stands nearer another nozzle, from one
// nearer its own, so that it reads as its own part's.
void TestLabelPlacement::tagTiedNearerItsOwnPart()
{
    QFETCH(bool, otherAbove);
    Sheet sheet;
    cad::Block &ms = sheet.ms;
    const TaggedPart nozzle = flangeAt(ms, 0, u"N2"_s);
    cad::MText *tag = nozzle.tag;
    sheet.ctx.parts << nozzle;
    // Lines across every place beside it, further down than up: the nearest
    // tie is from above.
    for (int k = -6; k <= 4; ++k)
        outline(ms, {-30, 2.0 * k + 1.5, 0}, {30, 2.0 * k + 1.5, 0});
    if (otherAbove)
        sheet.ctx.parts << flangeAt(ms, 15, u"N3"_s);

    placeLabels(sheet.ctx, {});
    QVERIFY2(sheet.ctx.crowdedLabels.isEmpty(), qPrintable(sheet.ctx.crowdedLabels.join(u',')));
    const Extents box = readerBox(*tag);
    QCOMPARE(box.min().y > 1, !otherAbove);
    if (otherAbove) {
        const Part own{u"N2"_s, {10, 0, 0}, 0, Extents({10, -1, 0}, {10, 1, 0}), {}};
        const Part other{u"N3"_s, {10, 15, 0}, 0, Extents({10, 14, 0}, {10, 16, 0}), {}};
        QVERIFY(distanceToPart(box, own) < distanceToPart(box, other));
    }
}

QTEST_MAIN(TestLabelPlacement)
#include "tst_labelplacement.moc"
