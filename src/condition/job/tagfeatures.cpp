// SPDX-License-Identifier: GPL-3.0-or-later
// The tags as features: a manhole's "M3" right of its circle just below the
// centre line, a nozzle's "N2" just beyond its flange's face above the
// centre line, "N4" left of the top outlet's flange; where that is taken,
// the nearest free place still beside the part and nearer to it than to any
// other part, so that no tag reads as another part's.
#include "labelfeatures.h"

#include "cad/block.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kolmira::condition::labels {

namespace {

// How much further than its part's reach a tag may stand where the drawing
// leaves no room nearer, sheet mm.
constexpr double tagFurther = labelPaperHeight;
// The places round the preferred one, and their step.
constexpr double tagSearch = 16.0;
constexpr double tagStep = 0.5;
// The clear space between a tag and its part at the preferred place.
constexpr double partGap = labelGap;

class Tag final : public Feature
{
public:
    Tag(cad::MText *text, std::size_t part, const std::vector<Part> &parts)
        : Feature(LabelKind::tag)
        , m_text(text)
        , m_part(part)
        , m_parts(parts)
        , m_box(readerBox(*text))
        , m_preferred(preferredOffset())
    {
        // The parts a tag here could stand nearer to.
        const Extents around = grown(moved(m_box, m_preferred), tagSearch + m_parts[m_part].reach
                                                                     + tagFurther);
        for (std::size_t k = 0; k < m_parts.size(); ++k)
            if (k != m_part && distanceToPart(around, m_parts[k]) < tagSearch + tagFurther)
                m_others.push_back(k);
    }

    QString name() const override { return m_text->textString(); }
    // The places beside the part, nearest the preferred one first, then the
    // ones a little further.
    std::size_t count() const override { return 2 * grid().size(); }
    Extents reach() const override
    {
        return grown(moved(m_box, m_preferred), tagSearch + 1.0);
    }

    Candidate candidate(std::size_t i) const override
    {
        Candidate c;
        if (!beside(i))
            return c;
        const Point3 o = grid()[i % grid().size()];
        c.piece.texts.push_back(moved(m_box, m_preferred + o));
        c.cost = costs.rank * double(i / grid().size()) + offsetCost(o, 0.0);
        return c;
    }

    void apply(std::size_t i, cad::Block &) override
    {
        if (beside(i))
            m_text->setInsertionPoint(m_text->insertionPoint() + m_preferred
                                      + grid()[i % grid().size()]);
    }

private:
    static const std::vector<Point3> &grid() { return offsetGrid(tagSearch, tagStep, 0.0); }

    // Whether place i stands beside the part (near enough for its tier) and
    // nearer to it than to any other part.
    bool beside(std::size_t i) const
    {
        if (i >= count())
            return false;
        const bool further = i >= grid().size();
        const Extents box = moved(m_box, m_preferred + grid()[i % grid().size()]);
        const double own = distanceToPart(box, m_parts[m_part]);
        const double reach = m_parts[m_part].reach;
        if (further ? (own <= reach || own > reach + tagFurther) : own > reach)
            return false;
        return std::none_of(m_others.begin(), m_others.end(), [&](std::size_t k) {
            return distanceToPart(box, m_parts[k]) <= own;
        });
    }

    // The preferred place, as an offset from where the tag stands now.
    Point3 preferredOffset() const
    {
        const Part &part = m_parts[m_part];
        const Extents &box = m_box;
        if (part.radius > 0) {
            // Right of its circle, just below the centre line.
            const Point3 c = part.centre;
            return Point3{c.x + part.radius + partGap - box.min().x,
                          c.y - partGap - box.max().y, 0};
        }
        if (part.tag == u"N4") {
            // Left of the outlet's flange: the call-outs of N4 leave to the right.
            return Point3{part.face.min().x - partGap - box.max().x,
                          part.face.max().y + partGap - box.min().y, 0};
        }
        // Just beyond the flange's face, above the nozzle's centre line.
        const bool right = part.centre.x > 0;
        const double left = right ? part.face.max().x + partGap
                                  : part.face.min().x - partGap - box.width();
        return Point3{left - box.min().x, part.centre.y + partGap - box.min().y, 0};
    }

    cad::MText *m_text;
    std::size_t m_part;
    const std::vector<Part> &m_parts;
    Extents m_box;
    Point3 m_preferred;
    std::vector<std::size_t> m_others; // parts near enough to matter
};

} // namespace

double distanceToPart(const Extents &box, const Part &part)
{
    if (box.isEmpty())
        return std::numeric_limits<double>::infinity();
    if (part.radius > 0) {
        const double x = std::clamp(part.centre.x, box.min().x, box.max().x);
        const double y = std::clamp(part.centre.y, box.min().y, box.max().y);
        return std::max(0.0, std::hypot(x - part.centre.x, y - part.centre.y) - part.radius);
    }
    return gap(box, part.face.isEmpty() ? Extents(part.centre, part.centre) : part.face);
}

void makeTagFeatures(const QList<cad::MText *> &tags, const SheetFacts &facts,
                     std::vector<std::unique_ptr<Feature>> &into)
{
    for (cad::MText *text : tags) {
        const auto it = std::find_if(facts.parts.begin(), facts.parts.end(),
                                     [&](const Part &p) { return p.tag == text->textString(); });
        if (it == facts.parts.end())
            continue;
        into.push_back(std::make_unique<Tag>(text, std::size_t(it - facts.parts.begin()),
                                             facts.parts));
    }
}

} // namespace kolmira::condition::labels
