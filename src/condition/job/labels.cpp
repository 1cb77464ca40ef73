// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the condition diagram placed on the sheet, after the
// reduction, where their paper sizes are known: the drawing sorted into what
// stays and the labels as features with their candidates (labelfeatures.h),
// one search over all of them (labelsearch.h), each label then put where the
// search placed it. What found no clear place is named, and the sheet is not
// drawn.
#include "labelfeatures.h"
#include "labelsearch.h"
#include "steps.h"

#include <QElapsedTimer>

#include <cstdio>

#include <algorithm>

namespace kolmira::condition {

using namespace labels;

LabelTimings placeLabels(DrawingContext &ctx, const QList<cad::Entity *> &frame)
{
    LabelTimings t;
    QElapsedTimer clock;
    clock.start();
    auto lap = [&clock, last = qint64(0)]() mutable {
        const qint64 now = clock.nsecsElapsed() / 1000;
        const qint64 took = now - last;
        last = now;
        return took;
    };
    LabelSet set = collectLabels(ctx, frame);
    std::vector<Feature *> features;
    for (const std::unique_ptr<Feature> &f : set.features)
        features.push_back(f.get());
    t.sceneUs = lap();
    const SearchOutcome outcome = searchPlacement(features, set.obstacles, searchBudget);
    t.searchUs = lap();
    t.tests = outcome.tests;
    for (std::size_t f = 0; f < features.size(); ++f)
        if (outcome.chosen[f] != noCandidate)
            features[f]->apply(outcome.chosen[f], ctx.model_space);
    if (qEnvironmentVariableIsSet("KOLMIRA_DEBUG_SOFT")) { // DEBUG
        std::vector<Candidate> at(features.size());
        for (std::size_t f = 0; f < features.size(); ++f)
            if (outcome.chosen[f] != noCandidate)
                at[f] = features[f]->candidate(outcome.chosen[f]);
        for (std::size_t f = 0; f < features.size(); ++f)
            for (std::size_t g = f + 1; g < features.size(); ++g)
                if (at[f].piece.valid() && at[g].piece.valid()
                    && meeting(at[f].piece, features[f]->kind(), at[g].piece, features[g]->kind())
                           == Meeting::soft)
                    std::fprintf(stderr, "soft: %s ~ %s\n", qPrintable(features[f]->name()),
                                 qPrintable(features[g]->name()));
    }
    if (qEnvironmentVariableIsSet("KOLMIRA_DEBUG_LABELS")) { // DEBUG
        std::vector<std::size_t> shownFeatures = outcome.crowded;
        for (std::size_t f = 0; f < features.size(); ++f)
            if (features[f]->name() == qEnvironmentVariable("KOLMIRA_DEBUG_FEATURE"))
                shownFeatures.push_back(f);
        for (const std::size_t f : shownFeatures) {
            const Feature &feature = *features[f];
            std::fprintf(stderr, "chosen %zu; ", outcome.chosen[f]);
            std::fprintf(stderr, "crowded %s (kind %d, %zu candidates)\n",
                         qPrintable(feature.name()), int(feature.kind()), feature.count());
            const Obstacles::Near near = set.obstacles.near(grown(feature.reach(), 5));
            int shown = 0;
            for (std::size_t i = 0; i < feature.count() && shown < 6; ++i) {
                const Candidate c = feature.candidate(i);
                if (!c.piece.valid())
                    continue;
                const Obstacles::Hits h = near.hits(c.piece, feature.kind(), 100);
                if (i < 3) {
                    const Extents b = c.piece.bounds();
                    std::fprintf(stderr, "  (#%zu at (%.1f,%.1f)-(%.1f,%.1f) hits %d)\n", i,
                                 b.min().x, b.min().y, b.max().x, b.max().y, h.hard);
                }
                if (h.hard)
                    continue;
                ++shown;
                QStringList by;
                for (std::size_t g = 0; g < features.size(); ++g)
                    if (g != f && outcome.chosen[g] != noCandidate) {
                        const Candidate o = features[g]->candidate(outcome.chosen[g]);
                        const Meeting m = meeting(c.piece, feature.kind(), o.piece,
                                                  features[g]->kind());
                        if (m != Meeting::none)
                            by << features[g]->name() + (m == Meeting::hard ? u"!"_qs : u"~"_qs);
                    }
                const Extents b = c.piece.bounds();
                if (shown == 1 && feature.kind() == LabelKind::overallHeight)
                    for (const Line &l : c.piece.lines)
                        std::fprintf(stderr, "   line (%.1f,%.1f)-(%.1f,%.1f) role %d\n", l.a.x,
                                     l.a.y, l.b.x, l.b.y, int(l.role));
                std::fprintf(stderr, "  #%zu cost %.0f at (%.1f,%.1f)-(%.1f,%.1f) blocked by %s\n",
                             i, c.cost, b.min().x, b.min().y, b.max().x, b.max().y,
                             qPrintable(by.join(u' ')));
            }
        }
    }
    for (const std::size_t f : outcome.crowded) {
        const Feature &feature = *features[f];
        QStringList *named = &ctx.crowdedLabels;
        switch (feature.kind()) {
        case LabelKind::trayNumber:
            ctx.crowdedTrayNumbers << feature.name().split(QStringLiteral("、"));
            continue;
        case LabelKind::columnDiameter:
        case LabelKind::manholeDiameter:
            named = &ctx.crowdedDiameters;
            break;
        case LabelKind::chainText:
            named = &ctx.crowdedChain;
            break;
        default:
            break;
        }
        if (!named->contains(feature.name()))
            named->append(feature.name());
    }
    std::sort(ctx.crowdedTrayNumbers.begin(), ctx.crowdedTrayNumbers.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    t.applyUs = lap();
    return t;
}

} // namespace kolmira::condition
