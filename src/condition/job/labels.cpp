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

#include <algorithm>
#include <limits>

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
    const SearchOutcome outcome
        = searchPlacement(features, set.obstacles,
                          ctx.largerSheetFollows ? searchBudgetBeforeLarger : searchBudget,
                          ctx.saves ? PlacementFor::drawing : PlacementFor::verdict,
                          ctx.moreChainRoomFollows ? ChainRoom::moreFollows : ChainRoom::final,
                          ctx.largerSheetFollows ? firstPassBeforeLarger
                                                 : std::numeric_limits<long long>::max());
    t.searchUs = lap();
    t.tests = outcome.tests;
    for (std::size_t f = 0; f < features.size(); ++f)
        if (outcome.chosen[f] != noCandidate)
            features[f]->apply(outcome.chosen[f], ctx.model_space);
    ctx.crowdedCount = outcome.crowded.size();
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
