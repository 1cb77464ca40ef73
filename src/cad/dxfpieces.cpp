// SPDX-License-Identifier: GPL-3.0-or-later
#include "dxfpieces.h"

#include "entity.h"
#include "geometry.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace kolmira::cad::dxf {

namespace {

// The candidates one rule looks at for one dimension. The writer puts no two
// pieces at one place; a file that piles more there than this is not one it
// wrote, and must not make the reader slow.
constexpr int MostLooks = 256;

double scaleOf(Point3 p)
{
    return std::max({1.0, std::abs(p.x), std::abs(p.y)});
}

// Pieces by where they stand, sorted by space and x: a dimension looks only
// at those within reach.
class PlaceIndex
{
public:
    void add(const Block *space, Point3 p, qsizetype piece)
    {
        if (p.isFinite())
            m_items.push_back({space, p.x, p.y, piece});
    }
    void sort()
    {
        std::sort(m_items.begin(), m_items.end(), [](const Item &a, const Item &b) {
            if (a.space != b.space)
                return std::less<const Block *>()(a.space, b.space);
            if (a.x != b.x)
                return a.x < b.x;
            return a.piece < b.piece;
        });
    }
    // Calls look(piece) for the pieces of space within reach of p in x and y.
    template<class Look>
    void near(const Block *space, Point3 p, double reach, Look &&look) const
    {
        auto it = std::lower_bound(m_items.begin(), m_items.end(), p.x - reach,
                                   [space](const Item &a, double x) {
                                       if (a.space != space)
                                           return std::less<const Block *>()(a.space, space);
                                       return a.x < x;
                                   });
        for (int looks = 0;
             it != m_items.end() && it->space == space && it->x <= p.x + reach && looks < MostLooks;
             ++it, ++looks)
            if (std::abs(it->y - p.y) <= reach)
                look(it->piece);
    }

private:
    struct Item
    {
        const Block *space;
        double x, y;
        qsizetype piece;
    };
    std::vector<Item> m_items;
};

struct TwinKey
{
    const Block *space;
    QString text; // empty for a leader
    double a[4];  // where it stands: a text's point, a leader's ends
    bool operator==(const TwinKey &o) const
    {
        return space == o.space && text == o.text && std::equal(a, a + 4, o.a);
    }
};

size_t qHash(const TwinKey &k, size_t seed = 0)
{
    seed = ::qHash(k.text, seed);
    seed = ::qHash(quintptr(k.space), seed);
    for (double v : k.a)
        seed = ::qHash(v, seed);
    return seed;
}

} // namespace

PieceMatch matchDimensionPieces(const QList<ApartDimension> &dimensions,
                                const QList<DimensionPiece> &pieces)
{
    const qsizetype nd = dimensions.size();
    const qsizetype np = pieces.size();
    PieceMatch m;
    m.text.fill(-1, nd);
    m.leader.fill(-1, nd);
    m.twin.fill(false, np);

    // The dimensions as their data places their texts and leaders. A piece
    // counts as standing there within a quarter of the text's height: two
    // texts nearer than that would be written over each other.
    QList<DimensionGeometry> g(nd);
    QList<double> reach(nd);
    QHash<quint64, qsizetype> byHandle;
    for (qsizetype i = 0; i < nd; ++i) {
        g[i] = dimensions[i].dimension->geometry();
        reach[i] = std::max(0.25 * g[i].textHeight, 1e-9 * scaleOf(g[i].textMiddle));
        // A handle two dimensions have names neither.
        if (const quint64 h = dimensions[i].handle)
            byHandle.insert(h, byHandle.contains(h) ? -1 : i);
    }

    // Where the pieces stand: a text by its middle, a leader by its ends.
    struct Where
    {
        const MText *text = nullptr;
        Point3 middle, start, end;
    };
    QList<Where> at(np);
    PlaceIndex texts, leaders;
    for (qsizetype p = 0; p < np; ++p) {
        Where &w = at[p];
        const DimensionPiece &piece = pieces[p];
        if (const auto *t = piece.entity->as<MText>()) {
            w.text = t;
            w.middle = t->attachmentPoint() == 5 ? t->insertionPoint() : t->extents().center();
            texts.add(piece.space, w.middle, p);
        } else if (const auto *l = piece.entity->as<Line>()) {
            w.start = l->startPoint();
            w.end = l->endPoint();
            w.middle = (w.start + w.end) * 0.5;
            leaders.add(piece.space, w.middle, p);
        }
    }
    texts.sort();
    leaders.sort();

    QList<qsizetype> joined(np, -1); // the dimension a piece joined
    const auto named = [&](qsizetype p) -> qsizetype {
        const qsizetype i = byHandle.value(pieces[p].names, -1);
        if (i < 0 || dimensions[i].space != pieces[p].space)
            return -1;
        return i;
    };
    const auto textAt = [&](qsizetype i, qsizetype p) {
        return at[p].text && distance2(at[p].middle, g[i].textMiddle) <= reach[i];
    };
    const auto textIs = [&](qsizetype i, qsizetype p) {
        return at[p].text && at[p].text->textString() == g[i].text;
    };
    // How far a leader runs from where the dimension's own runs (either
    // way round); infinite when it is too far.
    const auto leaderOff = [&](qsizetype i, qsizetype p) {
        const DimensionGeometry &d = g[i];
        const Where &w = at[p];
        if (w.text || !d.hasTextLeader || pieces[p].entity->as<Line>() == nullptr)
            return std::numeric_limits<double>::infinity();
        const double r = reach[i];
        const auto off = [&](Point3 a, Point3 b) {
            const double da = distance2(a, d.textLeader[0]), db = distance2(b, d.textLeader[1]);
            return da <= r && db <= r ? da + db : std::numeric_limits<double>::infinity();
        };
        return std::min(off(w.start, w.end), off(w.end, w.start));
    };
    const auto leaderAt = [&](qsizetype i, qsizetype p) { return std::isfinite(leaderOff(i, p)); };
    const auto take = [&](qsizetype i, qsizetype p, bool text) {
        (text ? m.text : m.leader)[i] = p;
        joined[p] = i;
    };
    const auto isText = [&](qsizetype p) { return at[p].text != nullptr; };

    // The writer puts a dimension's pieces right after it: those after the
    // dimension they name claim it first, in the file's order, so that a
    // second claim stays a second claim on every re-read of a re-save.
    std::vector<qsizetype> claims;
    claims.reserve(size_t(np));
    for (const bool after : {true, false})
        for (qsizetype p = 0; p < np; ++p) {
            const qsizetype i = named(p);
            if ((i >= 0 && pieces[p].order > dimensions[i].order) == after)
                claims.push_back(p);
        }

    const auto byHandleIf = [&](bool text, const auto &fits) {
        for (qsizetype p : claims) {
            if (isText(p) != text || joined[p] >= 0)
                continue;
            const qsizetype i = named(p);
            if (i < 0 || (text ? m.text[i] : m.leader[i]) >= 0 || (!text && m.text[i] < 0))
                continue;
            if (fits(i, p))
                take(i, p, text);
        }
    };
    // Each dimension still without a piece of the kind takes the free piece
    // nearest to its own place among those look finds.
    const auto nearestIf = [&](bool text, const auto &candidates) {
        for (qsizetype i = 0; i < nd; ++i) {
            if ((text ? m.text[i] : m.leader[i]) >= 0 || (!text && m.text[i] < 0))
                continue;
            qsizetype best = -1;
            double bestOff = std::numeric_limits<double>::infinity();
            candidates(i, [&](qsizetype p, double off) {
                if (joined[p] >= 0 || pieces[p].space != dimensions[i].space)
                    return;
                if (off < bestOff || (off == bestOff && p < best)) {
                    best = p;
                    bestOff = off;
                }
            });
            if (best >= 0)
                take(i, best, text);
        }
    };

    byHandleIf(true, textAt);
    nearestIf(true, [&](qsizetype i, const auto &consider) {
        texts.near(dimensions[i].space, g[i].textMiddle, reach[i], [&](qsizetype p) {
            if (textAt(i, p))
                consider(p, distance2(at[p].middle, g[i].textMiddle));
        });
    });
    byHandleIf(true, textIs);
    // The texts still free by what they say, in the file's order, each list
    // from its first piece still free.
    struct Saying
    {
        std::vector<qsizetype> pieces;
        std::size_t first = 0;
    };
    QHash<QString, Saying> byText;
    for (qsizetype p = 0; p < np; ++p)
        if (isText(p) && joined[p] < 0)
            byText[at[p].text->textString()].pieces.push_back(p);
    nearestIf(true, [&](qsizetype i, const auto &consider) {
        const auto it = byText.find(g[i].text);
        if (it == byText.end())
            return;
        Saying &s = *it;
        while (s.first < s.pieces.size() && joined[s.pieces[s.first]] >= 0)
            ++s.first;
        const std::size_t end = std::min(s.pieces.size(), s.first + std::size_t(MostLooks));
        for (std::size_t k = s.first; k < end; ++k)
            consider(s.pieces[k], distance2(at[s.pieces[k]].middle, g[i].textMiddle));
    });
    byHandleIf(false, leaderAt);
    nearestIf(false, [&](qsizetype i, const auto &consider) {
        if (!g[i].hasTextLeader)
            return;
        const Point3 middle = (g[i].textLeader[0] + g[i].textLeader[1]) * 0.5;
        leaders.near(dimensions[i].space, middle, reach[i], [&](qsizetype p) {
            if (const double off = leaderOff(i, p); std::isfinite(off))
                consider(p, off);
        });
    });

    // Twins: a free piece with the text and place (or both ends) of a joined one.
    const auto keyOf = [&](qsizetype p) {
        const Where &w = at[p];
        TwinKey k{pieces[p].space, {}, {0, 0, 0, 0}};
        if (w.text) {
            k.text = w.text->textString();
            k.a[0] = w.text->insertionPoint().x;
            k.a[1] = w.text->insertionPoint().y;
        } else {
            k.a[0] = w.start.x;
            k.a[1] = w.start.y;
            k.a[2] = w.end.x;
            k.a[3] = w.end.y;
        }
        return k;
    };
    QHash<TwinKey, bool> joinedAt;
    for (qsizetype p = 0; p < np; ++p)
        if (joined[p] >= 0)
            joinedAt.insert(keyOf(p), true);
    if (!joinedAt.isEmpty())
        for (qsizetype p = 0; p < np; ++p)
            m.twin[p] = joined[p] < 0 && joinedAt.contains(keyOf(p));
    return m;
}

} // namespace kolmira::cad::dxf
