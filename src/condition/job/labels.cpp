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
#include <memory>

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
    // The tray numbers beside the shell on the left, where the column has
    // the fewest parts beside it; where that leaves tray numbers crowded,
    // all of them on the right, if that leaves fewer labels crowded.
    LabelSet set = collectLabels(ctx, frame, -1.0);
    std::vector<Feature *> features;
    for (const std::unique_ptr<Feature> &f : set.features)
        features.push_back(f.get());
    t.sceneUs = lap();
    SearchOutcome outcome = searchPlacement(features, set.obstacles, searchBudget);
    t.searchUs = lap();
    t.tests = outcome.tests;
    // The features hold on to their set's parts and obstacles: each set
    // stays where it was made.
    std::unique_ptr<const LabelSet> right;
    const LabelSet *chosen = &set;
    const bool numbersCrowded = std::any_of(
        outcome.crowded.begin(), outcome.crowded.end(),
        [&](std::size_t f) { return features[f]->kind() == LabelKind::trayNumber; });
    if (numbersCrowded) {
        right.reset(new LabelSet(collectLabels(ctx, frame, 1.0)));
        std::vector<Feature *> onRight;
        for (const std::unique_ptr<Feature> &f : right->features)
            onRight.push_back(f.get());
        t.sceneUs += lap();
        SearchOutcome there = searchPlacement(onRight, right->obstacles, searchBudget);
        t.searchUs += lap();
        t.tests += there.tests;
        if (there.crowded.size() < outcome.crowded.size()) {
            chosen = &*right;
            features = std::move(onRight);
            outcome = std::move(there);
        }
    }
    for (std::size_t f = 0; f < features.size(); ++f)
        if (outcome.chosen[f] != noCandidate)
            features[f]->apply(outcome.chosen[f], ctx.model_space);
    if (qEnvironmentVariableIsSet("KOLMIRA_DEBUG_KINDS")) // DEBUG
        std::fprintf(stderr, "total tests %lld crowded %zu\n", t.tests, outcome.crowded.size());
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
                    std::fprintf(stderr, "soft: %d %d %s ~ %s\n", int(features[f]->kind()),
                                 int(features[g]->kind()), qPrintable(features[f]->name()),
                                 qPrintable(features[g]->name()));
    }
    if (qEnvironmentVariableIsSet("KOLMIRA_DEBUG_LABELS")) { // DEBUG
        std::vector<std::size_t> shownFeatures = outcome.crowded;
        for (std::size_t f = 0; f < features.size(); ++f)
            if (features[f]->name() == qEnvironmentVariable("KOLMIRA_DEBUG_FEATURE"))
                shownFeatures.push_back(f);
        for (const std::size_t f : shownFeatures) {
            const Feature &feature = *features[f];
            std::fprintf(stderr, "chosen %zu", outcome.chosen[f]);
            if (outcome.chosen[f] != noCandidate) {
                const Candidate cc = feature.candidate(outcome.chosen[f]);
                for (const Extents &tb : cc.piece.texts)
                    std::fprintf(stderr, " at (%.2f,%.2f)-(%.2f,%.2f)", tb.min().x, tb.min().y, tb.max().x, tb.max().y);
            }
            if (outcome.chosen[f] != noCandidate) {
                const Candidate cc = feature.candidate(outcome.chosen[f]);
                for (std::size_t g = 0; g < features.size(); ++g)
                    if (g != f && outcome.chosen[g] != noCandidate) {
                        const Candidate o = features[g]->candidate(outcome.chosen[g]);
                        const Meeting m = meeting(cc.piece, feature.kind(), o.piece, features[g]->kind());
                        if (m != Meeting::none)
                            std::fprintf(stderr, " [meets %s %s]", qPrintable(features[g]->name()), m == Meeting::hard ? "hard" : "soft");
                    }
            }
            std::fprintf(stderr, "; ");
            std::fprintf(stderr, "crowded %s (kind %d, %zu candidates)\n",
                         qPrintable(feature.name()), int(feature.kind()), feature.count());
            const Obstacles::Near near = chosen->obstacles.near(grown(feature.reach(), 5));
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
                        if (m != Meeting::none && shown == 0 && qEnvironmentVariableIsSet("KOLMIRA_DEBUG_PIECES")) {
                            for (const auto *pc : {&c.piece, &o.piece}) {
                                std::fprintf(stderr, "    piece:");
                                for (const Extents &t : pc->texts)
                                    std::fprintf(stderr, " text(%.2f,%.2f)-(%.2f,%.2f)", t.min().x, t.min().y, t.max().x, t.max().y);
                                for (const Line &l : pc->lines)
                                    std::fprintf(stderr, " line%d(%.2f,%.2f)-(%.2f,%.2f)", int(l.role), l.a.x, l.a.y, l.b.x, l.b.y);
                                std::fprintf(stderr, "\n");
                            }
                        }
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
